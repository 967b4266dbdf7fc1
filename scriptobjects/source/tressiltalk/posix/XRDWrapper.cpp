/*
 * Loads the installer database library at run time, binds its exports into a table of function
 * pointers and forwards calls through that table. The constructor does the whole setup; if no XRD
 * session is open at its end, it gives the library back and empties the table, so later calls find
 * null pointers and answer kNoFunction. Domain reads use the XRD session for a non-zero domain and
 * fall back to the ledg calls otherwise. What the library allocates is copied into the caller's
 * object and freed here. The destructor closes the sessions before it lets the library go.
 */
#include "XRDWrapper.h"

#include "InstallLayout.h"
#include "TressilTalkPlatformUtils.h"

#include <cstdint>
#include <cstdlib>

const char* const XRDWrapper::kLibraryName = "quenfor_ledg.framework";
const char* const XRDWrapper::kDomainCollection = "OrrinDataCollectionActingAsADomain";
// Shared by all wrappers: raised once per successful load, lowered in releaseLibrary, and atomic
// so that wrappers on different threads can change it without a lock.
std::atomic<int> XRDWrapper::gLibRefCount {0};

namespace {

// The library's C interface: sessions are opaque, lists are null-terminated arrays of
// texts, and every returned text and list is the caller's to free.
typedef int (*OpenFn)(void** session);
typedef int (*CloseFn)(void* session);
typedef int (*ListFn)(void* session, unsigned int domain, char*** list);
typedef int (*KeysFn)(void* session, unsigned int domain, const char* subdomain, char*** list);
typedef int (*GetFn)(void* session, unsigned int domain, const char* subdomain, const char* key, char** value);
typedef int (*SetFn)(void* session, unsigned int domain, const char* subdomain, const char* key, const char* value);
typedef int (*RemoveFn)(void* session, unsigned int domain, const char* subdomain, const char* key);
typedef int (*CollectionFn)(void* session, unsigned int state, const char* collection, char*** list);
typedef int (*PayloadKeysFn)(void* session, const char* code, unsigned int domain, char*** list);
typedef int (*PayloadDataFn)(void* session, const char* code, unsigned int domain, const char* key, char** value);
typedef int (*PayloadsFn)(void* session, unsigned int state, char*** list);
typedef int (*TimeFn)(std::uint64_t* time);
typedef int (*LaunchPathFn)(const char* code, char* buffer, std::size_t* size);

const std::size_t kLaunchPathBufferSize = 1024;

// Copies each text before freeing it, and frees the array last because the loop still reads it. A
// list of "a", "b" and null makes two appends and three frees. A null list leaves out untouched.
void takeList(char** list, VlObjects::XRDTextList& out)
{
    if (list == nullptr)
        return;
    for (char** item = list; *item != nullptr; ++item) {
        out.append(*item);
        std::free(*item);
    }
    std::free(list);
}

// A null text leaves out as it was, which is why the callers empty their value first.
void takeText(char* text, VlObjects::SoString& out)
{
    if (text == nullptr)
        return;
    out.assign(text);
    std::free(text);
}

}  // namespace

// An export the library lacks leaves its pointer null, so each pointer is tested before a call
// goes through it.
struct XRDWrapper::Functions {
    OpenFn xrdOpenSessionNoCreate = nullptr;
    CloseFn xrdCloseSession = nullptr;
    ListFn xrdGetDomainDataSubdomains = nullptr;
    KeysFn xrdGetDomainDataKeys = nullptr;
    GetFn xrdGetDomainData = nullptr;
    SetFn xrdSetDomainData = nullptr;
    RemoveFn xrdRemoveDomainData = nullptr;
    OpenFn ledgOpenSession = nullptr;
    CloseFn ledgCloseSession = nullptr;
    CollectionFn ledgGetCollectionPayloads = nullptr;
    PayloadKeysFn ledgGetPayloadDataKeys = nullptr;
    PayloadDataFn ledgGetPayloadData = nullptr;
    PayloadsFn ledgGetPayloads = nullptr;
    TimeFn ledgGetLastModTime = nullptr;
    TimeFn xrdGetLastModTime = nullptr;
    LaunchPathFn pdbGetAppLaunchPath = nullptr;

    // F is deduced from the member, so the untyped address takes that member's signature. Nothing
    // checks the two against each other: the member's type must match the export of that name.
    template <class F>
    static void bind(TressilTalkUtils::SharedLib::Handle library, F& function, const char* name)
    {
        function = reinterpret_cast<F>(TressilTalkUtils::SharedLib::getFunctionPtr(library, name));
    }
};

// The table is allocated before anything can fail and lives as long as the wrapper, so the members
// test its pointers but never mFunctions itself. mSessions records what was asked for, not whether
// a session opened.
XRDWrapper::XRDWrapper(bool sessions, unsigned int domain, const VlObjects::SoString& folder)
    : mFunctions(new Functions())
    , mLibrary(nullptr)
    , mXrdSession(nullptr)
    , mLedgSession(nullptr)
    , mDomain(domain)
    , mSessions(sessions)
{
    // Only ever from an absolute folder: a library found through a search path could be
    // anybody's.
    VlObjects::SoString path(folder);
    if (path.length() == 0)
        path.assign(vnos::InstallLayout::path(vnos::InstallLayout::kLibraryFolder).c_str());
    // Covers the default folder as well as a given one. Returning here leaves mLibrary null and
    // the table empty, a state that the destructor and the members can handle.
    if (path.text()[0] != '/')
        return;
    // With "/" as the separator, the folder "/opt/lib" gives "/opt/lib/quenfor_ledg.framework".
    path << TressilTalkUtils::getFolderSeparator() << kLibraryName;
    mLibrary = TressilTalkUtils::SharedLib::loadXRDLibraryUTF8(path);
    if (mLibrary == nullptr)
        return;

    Functions& f = *mFunctions;
    Functions::bind(mLibrary, f.xrdOpenSessionNoCreate, "xrdOpenSessionNoCreate");
    Functions::bind(mLibrary, f.xrdCloseSession, "xrdCloseSession");
    Functions::bind(mLibrary, f.xrdGetDomainDataSubdomains, "xrdGetDomainDataSubdomains");
    Functions::bind(mLibrary, f.xrdGetDomainDataKeys, "xrdGetDomainDataKeys");
    Functions::bind(mLibrary, f.xrdGetDomainData, "xrdGetDomainData");
    Functions::bind(mLibrary, f.xrdSetDomainData, "xrdSetDomainData");
    Functions::bind(mLibrary, f.xrdRemoveDomainData, "xrdRemoveDomainData");
    Functions::bind(mLibrary, f.ledgOpenSession, "ledgOpenSession");
    Functions::bind(mLibrary, f.ledgCloseSession, "ledgCloseSession");
    Functions::bind(mLibrary, f.ledgGetCollectionPayloads, "ledgGetCollectionPayloads");
    Functions::bind(mLibrary, f.ledgGetPayloadDataKeys, "ledgGetPayloadDataKeys");
    Functions::bind(mLibrary, f.ledgGetPayloadData, "ledgGetPayloadData");
    Functions::bind(mLibrary, f.ledgGetPayloads, "ledgGetPayloads");
    Functions::bind(mLibrary, f.ledgGetLastModTime, "ledgGetLastModTime");
    Functions::bind(mLibrary, f.xrdGetLastModTime, "xrdGetLastModTime");
    Functions::bind(mLibrary, f.pdbGetAppLaunchPath, "pdbGetAppLaunchPath");
    // Nothing returns between the successful load and this line, so a non-null mLibrary means the
    // wrapper has been counted, which releaseLibrary relies on.
    ++gLibRefCount;

    // Without sessions the open call is skipped and control falls through to the release below,
    // just as when opening fails.
    if (mSessions && f.xrdOpenSessionNoCreate != nullptr && f.xrdOpenSessionNoCreate(&mXrdSession) == 0) {
        // The LEDG session is optional. On failure the pointer is reset, whatever the call wrote
        // to it, and the wrapper stays usable for the XRD session; ledg calls that need a session
        // then answer kNoLedgSession.
        if (f.ledgOpenSession != nullptr && f.ledgOpenSession(&mLedgSession) != 0)
            mLedgSession = nullptr;
        return;
    }
    // A failed open may have written to the pointer; null keeps the destructor from closing a
    // session that never opened.
    mXrdSession = nullptr;
    mLedgSession = nullptr;
    releaseLibrary();
}

XRDWrapper::~XRDWrapper()
{
    // The close functions are code inside the library, reached through the table, so both closes
    // must come before releaseLibrary, which unloads the one and clears the other.
    if (mXrdSession != nullptr && mFunctions->xrdCloseSession != nullptr)
        mFunctions->xrdCloseSession(mXrdSession);
    if (mLedgSession != nullptr && mFunctions->ledgCloseSession != nullptr)
        mFunctions->ledgCloseSession(mLedgSession);
    releaseLibrary();
    delete mFunctions;
}

// Runs when the constructor gives up and again from the destructor. The null test turns the second
// run into a no-op, so the count drops once for each load.
void XRDWrapper::releaseLibrary()
{
    if (mLibrary == nullptr)
        return;
    --gLibRefCount;
    // The dynamic loader counts the handles: the last one to go unloads the library.
    TressilTalkUtils::SharedLib::unloadXRDLibrary(mLibrary);
    // A null handle makes isGood false, and the fresh table drops the pointers into code that may
    // no longer be mapped.
    mLibrary = nullptr;
    *mFunctions = Functions();
}

// For domain 0 the payload codes of one collection take the place of subdomains. Such a code can
// be passed on as the subdomain to xrdGetDomainDataKeys and xrdGetDomainData, whose fallbacks use
// it as a payload code.
int XRDWrapper::xrdGetDomainDataSubdomains(unsigned int domain, VlObjects::XRDTextList& subdomains) const
{
    subdomains.clear();
    if (domain != 0 && mSessions) {
        if (mFunctions->xrdGetDomainDataSubdomains == nullptr)
            return kNoFunction;
        char** list = nullptr;
        const int result = mFunctions->xrdGetDomainDataSubdomains(mXrdSession, domain, &list);
        // Done whatever the result is, so that a list returned along with an error code is freed
        // too.
        takeList(list, subdomains);
        return result;
    }
    return ledgGetCollectionPayloads(kInstalledState, VlObjects::SoString(kDomainCollection), subdomains);
}

int XRDWrapper::xrdGetDomainDataKeys(
    unsigned int domain, const VlObjects::SoString& subdomain, VlObjects::XRDTextList& keys) const
{
    keys.clear();
    if (domain != 0 && mSessions) {
        if (mFunctions->xrdGetDomainDataKeys == nullptr)
            return kNoFunction;
        char** list = nullptr;
        const int result = mFunctions->xrdGetDomainDataKeys(mXrdSession, domain, subdomain.text(), &list);
        takeList(list, keys);
        return result;
    }
    return ledgGetPayloadDataKeys(subdomain, domain, keys);
}

int XRDWrapper::xrdGetDomainData(unsigned int domain, const VlObjects::SoString& subdomain,
    const VlObjects::SoString& key, VlObjects::SoString& value) const
{
    value.assign("");
    if (domain != 0 && mSessions) {
        if (mFunctions->xrdGetDomainData == nullptr)
            return kNoFunction;
        char* text = nullptr;
        const int result = mFunctions->xrdGetDomainData(mXrdSession, domain, subdomain.text(), key.text(), &text);
        takeText(text, value);
        return result;
    }
    // Asking with domain 0 loses nothing: without sessions the table is already empty, so only a
    // call that came with domain 0 gets through to the library from here.
    return ledgGetPayloadData(subdomain, 0, key, value);
}

// Without a library the answer is kNoFunction for every domain. With one loaded, domain 0 gives
// kNotSupported, because writes have no ledg fallback as the reads do.
int XRDWrapper::xrdSetDomainData(unsigned int domain, const VlObjects::SoString& subdomain,
    const VlObjects::SoString& key, const VlObjects::SoString& value) const
{
    if (!isGood())
        return kNoFunction;
    if (domain != 0 && mSessions) {
        if (mFunctions->xrdSetDomainData == nullptr)
            return kNoFunction;
        return mFunctions->xrdSetDomainData(mXrdSession, domain, subdomain.text(), key.text(), value.text());
    }
    return kNotSupported;
}

// Answers in the same order as xrdSetDomainData: library, then domain, then function.
int XRDWrapper::xrdRemoveDomainData(
    unsigned int domain, const VlObjects::SoString& subdomain, const VlObjects::SoString& key) const
{
    if (!isGood())
        return kNoFunction;
    if (domain != 0 && mSessions) {
        if (mFunctions->xrdRemoveDomainData == nullptr)
            return kNoFunction;
        return mFunctions->xrdRemoveDomainData(mXrdSession, domain, subdomain.text(), key.text());
    }
    return kNotSupported;
}

// The list is emptied before any check, so an error never leaves the codes of an earlier call
// behind. The function is tested before the session, so a released library answers kNoFunction
// rather than kNoLedgSession.
int XRDWrapper::ledgGetCollectionPayloads(
    unsigned int installState, const VlObjects::SoString& collection, VlObjects::XRDTextList& codes) const
{
    codes.clear();
    if (mFunctions->ledgGetCollectionPayloads == nullptr)
        return kNoFunction;
    if (mLedgSession == nullptr)
        return kNoLedgSession;
    char** list = nullptr;
    const int result = mFunctions->ledgGetCollectionPayloads(mLedgSession, installState, collection.text(), &list);
    takeList(list, codes);
    return result;
}

int XRDWrapper::ledgGetPayloadDataKeys(
    const VlObjects::SoString& code, unsigned int domain, VlObjects::XRDTextList& keys) const
{
    keys.clear();
    if (mFunctions->ledgGetPayloadDataKeys == nullptr)
        return kNoFunction;
    if (mLedgSession == nullptr)
        return kNoLedgSession;
    char** list = nullptr;
    const int result = mFunctions->ledgGetPayloadDataKeys(mLedgSession, code.text(), domain, &list);
    takeList(list, keys);
    return result;
}

int XRDWrapper::ledgGetPayloadData(const VlObjects::SoString& code, unsigned int domain, const VlObjects::SoString& key,
    VlObjects::SoString& value) const
{
    value.assign("");
    if (mFunctions->ledgGetPayloadData == nullptr)
        return kNoFunction;
    if (mLedgSession == nullptr)
        return kNoLedgSession;
    char* text = nullptr;
    const int result = mFunctions->ledgGetPayloadData(mLedgSession, code.text(), domain, key.text(), &text);
    takeText(text, value);
    return result;
}

int XRDWrapper::ledgGetPayloads(unsigned int installState, VlObjects::XRDTextList& codes) const
{
    codes.clear();
    if (mFunctions->ledgGetPayloads == nullptr)
        return kNoFunction;
    if (mLedgSession == nullptr)
        return kNoLedgSession;
    char** list = nullptr;
    const int result = mFunctions->ledgGetPayloads(mLedgSession, installState, &list);
    takeList(list, codes);
    return result;
}

// Needs the loaded library but no session. The stamp is stored whatever the result is, and stays 0
// if a failing call writes nothing. Where unsigned long has 32 bits, only the low 32 bits of the
// stamp are kept.
int XRDWrapper::ledgGetLastModTime(unsigned long& time) const
{
    time = 0;
    if (mFunctions->ledgGetLastModTime == nullptr)
        return kNoFunction;
    std::uint64_t stamp = 0;
    const int result = mFunctions->ledgGetLastModTime(&stamp);
    time = static_cast<unsigned long>(stamp);
    return result;
}

int XRDWrapper::xrdGetLastModTime(unsigned long& time) const
{
    time = 0;
    if (mFunctions->xrdGetLastModTime == nullptr)
        return kNoFunction;
    std::uint64_t stamp = 0;
    const int result = mFunctions->xrdGetLastModTime(&stamp);
    time = static_cast<unsigned long>(stamp);
    return result;
}

int XRDWrapper::pdbGetAppLaunchPath(const VlObjects::SoString& code, VlObjects::SoString& path) const
{
    path.assign("");
    if (mFunctions->pdbGetAppLaunchPath == nullptr)
        return kNoFunction;
    char buffer[kLaunchPathBufferSize] = {};
    // Tells the library the full capacity, 1024 bytes with the terminator. What it leaves in size
    // is not read; the text is taken up to its first null.
    std::size_t size = sizeof buffer;
    const int result = mFunctions->pdbGetAppLaunchPath(code.text(), buffer, &size);
    if (result == 0) {
        // Guarantees a terminator even if the library filled the whole buffer; the path is then
        // cut to 1023 characters.
        buffer[sizeof buffer - 1] = '\0';
        path.assign(buffer);
    }
    return result;
}
