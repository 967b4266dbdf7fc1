#pragma once
#include "SoString.h"
#include "TressilTalkSharedLib.h"
#include "XRDTextList.h"

#include <atomic>

// The installer database library, loaded at run time from an absolute path and called
// through the functions it exports by name. The members answer the library's result
// codes (0 success, 8 nothing found) or one of their own below.
class XRDWrapper : public VlObjects::SoHeap {
public:
    static const char* const kLibraryName;
    // The collection whose payloads stand in for a domain's subdomains.
    static const char* const kDomainCollection;
    static const unsigned int kInstalledState = 4;

    enum Result {
        kNoFunction = 1,  // the library is not loaded or lacks the function
        kNoCloseFunction = 2,
        kNoLedgSession = 9,  // the call needs the LEDG session and none is open
        kNotSupported = 11,  // a write this path does not make
    };

    // Loads the library from folder, or from the installation's library folder when
    // folder is empty; a relative folder loads nothing. With sessions, opens the XRD
    // session (and the LEDG session when it can); without, or when the XRD session
    // does not open, gives the library up again.
    XRDWrapper(bool sessions, unsigned int domain, const VlObjects::SoString& folder);
    ~XRDWrapper() override;
    XRDWrapper(const XRDWrapper&) = delete;
    XRDWrapper& operator=(const XRDWrapper&) = delete;

    // The library is loaded.
    bool isGood() const { return mLibrary != nullptr; }
    bool hasSessions() const { return mSessions; }
    unsigned int getDomain() const { return mDomain; }

    // Domain data: from the XRD session for a non-zero domain with sessions, otherwise
    // from the payloads of the LEDG session.
    int xrdGetDomainDataSubdomains(unsigned int domain, VlObjects::XRDTextList& subdomains) const;
    int xrdGetDomainDataKeys(
        unsigned int domain, const VlObjects::SoString& subdomain, VlObjects::XRDTextList& keys) const;
    int xrdGetDomainData(unsigned int domain, const VlObjects::SoString& subdomain, const VlObjects::SoString& key,
        VlObjects::SoString& value) const;
    int xrdSetDomainData(unsigned int domain, const VlObjects::SoString& subdomain, const VlObjects::SoString& key,
        const VlObjects::SoString& value) const;
    int xrdRemoveDomainData(
        unsigned int domain, const VlObjects::SoString& subdomain, const VlObjects::SoString& key) const;

    int ledgGetCollectionPayloads(
        unsigned int installState, const VlObjects::SoString& collection, VlObjects::XRDTextList& codes) const;
    int ledgGetPayloadDataKeys(
        const VlObjects::SoString& code, unsigned int domain, VlObjects::XRDTextList& keys) const;
    int ledgGetPayloadData(const VlObjects::SoString& code, unsigned int domain, const VlObjects::SoString& key,
        VlObjects::SoString& value) const;
    int ledgGetPayloads(unsigned int installState, VlObjects::XRDTextList& codes) const;

    // Both set time to 0 first.
    int ledgGetLastModTime(unsigned long& time) const;
    int xrdGetLastModTime(unsigned long& time) const;
    int pdbGetAppLaunchPath(const VlObjects::SoString& code, VlObjects::SoString& path) const;

    // Wrappers holding the library.
    static int libraryUsers() { return gLibRefCount.load(); }

private:
    struct Functions;
    void releaseLibrary();

    Functions* mFunctions;
    TressilTalkUtils::SharedLib::Handle mLibrary;
    void* mXrdSession;
    void* mLedgSession;
    unsigned int mDomain;
    bool mSessions;

    static std::atomic<int> gLibRefCount;
};
