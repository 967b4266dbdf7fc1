#pragma once
/*
 * The installer database: which applications are installed, their messaging keys and launch
 * paths. A shared library of its own ("quenfor_ledg.framework"), loaded by file path at run time
 * and called through these C functions only.
 *
 * Storage: one SQLite file at the path of the installer-database setting (VN_INSTALLER_DB,
 * see platform/os/InstallLayout). Sessions open it read-only and never create it: opening fails
 * when it is missing, and the two domain-data writes answer 5 (the installer fills the database;
 * the tool installerdb-fill writes one from a fixture). A session reads the file that is at the
 * path at the time of each call: a database written anew in place of the old one is read from
 * the next call on.
 *
 * Data:
 *  - domain data: values under (domain, subdomain, key); subdomains are texts such as
 *    "/quenfor/tressiltalk/srdeditor-12.0";
 *  - payloads: installed packages by code, each with an install state, the collections it
 *    belongs to, a launch path and values under (domain, key);
 *  - two modification time stamps, one for the domain data and one for the payloads.
 *
 * Results: 0 success; 8 nothing found (no such subdomain, key, payload or value, or an empty
 * list); 1 a bad argument (null pointer); 2 the database cannot be opened; 3 a database error;
 * 4 the buffer is too small (its size is set to the size needed); 5 the database is read-only.
 *
 * Ownership: every returned text and list is allocated with malloc and belongs to the caller.
 * A list is a null-terminated array of texts: free each text, then the array, with free().
 * Out parameters are set to null (or 0) before anything else, so they are valid on failure too.
 * Texts are UTF-8. All statements bind their values as parameters.
 */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct XrdSession XrdSession;
typedef struct LedgSession LedgSession;

int xrdOpenSessionNoCreate(XrdSession** session);
int xrdCloseSession(XrdSession* session);
int xrdGetDomainDataSubdomains(XrdSession* session, uint32_t domain, char*** subdomains);
int xrdGetDomainDataKeys(XrdSession* session, uint32_t domain, char const* subdomain, char*** keys);
int xrdGetDomainData(XrdSession* session, uint32_t domain, char const* subdomain, char const* key, char** value);
int xrdSetDomainData(XrdSession* session, uint32_t domain, char const* subdomain, char const* key, char const* value);
int xrdRemoveDomainData(XrdSession* session, uint32_t domain, char const* subdomain, char const* key);
int xrdGetLastModTime(uint64_t* time);

int ledgOpenSession(LedgSession** session);
int ledgCloseSession(LedgSession* session);
int ledgGetCollectionPayloads(LedgSession* session, uint32_t installState, char const* collection, char*** codes);
int ledgGetPayloadDataKeys(LedgSession* session, char const* code, uint32_t domain, char*** keys);
int ledgGetPayloadData(LedgSession* session, char const* code, uint32_t domain, char const* key, char** value);
int ledgGetPayloads(LedgSession* session, uint32_t installState, char*** codes);
int ledgGetLastModTime(uint64_t* time);

/* Copies the payload's launch path with its terminating NUL into buffer; size is the buffer's
   size on entry and the path's size including the NUL on return. */
int pdbGetAppLaunchPath(char const* code, char* buffer, size_t* size);

#ifdef __cplusplus
}
#endif
