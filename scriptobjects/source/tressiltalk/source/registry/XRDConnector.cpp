/*
 * Reads the application and group lists through an XRDWrapper and keeps two modification stamps
 * beside them. initLists fills the lists and records the stamps; updateCache later compares them
 * with the wrapper's current ones and clears the cache when either has moved. The library folder
 * is shared by all connectors, guarded by one lock and counted by reference, so it has to be set
 * before the connector that needs it is constructed.
 */
#include "XRDConnector.h"

#include "ObjectLock.h"
#include "SoLock.h"
#include "XRDInitLists.h"
#include "XRDWrapper.h"

namespace VlObjects {

namespace {

const unsigned int kHighestDomain = XRDConnector::kZrpDomain;
// getName indexes this by domain, so it needs an entry for each value up to kHighestDomain.
const char* const kDomainSuffixes[] = {"-installer", "-orrin", "-kvl", "-qwd", "-zrp"};

// The folder the library is loaded from; it lives as long as a connector does.
SoLock& ledgFolderLock()
{
    // Never deleted, so a connector destroyed late in process shutdown can still take the lock.
    static SoLock* lock = new SoLock();
    return *lock;
}
SoString* gLedgFolder = nullptr;
unsigned short gLedgFolderRef = 0;

SoString ledgFolder()
{
    ledgFolderLock().acquire();
    SoString folder = gLedgFolder != nullptr ? *gLedgFolder : SoString();
    ledgFolderLock().release();
    return folder;
}

}  // namespace

XRDConnector::XRDConnector(const SoString& name, bool sessions, unsigned int domain)
    : TressilTalkConnector(name)
    , mWrapper(nullptr)
    , mLedgTimestamp(0)
    , mXrdTimestamp(0)
    , mDomain(domain)
    , mSessions(sessions)
{
    // A domain out of range opens the wrapper in the Orrin domain, while mDomain keeps the value
    // as given.
    const unsigned int wrapperDomain = domain > kHighestDomain ? static_cast<unsigned int>(kOrrinDomain) : domain;
    mWrapper = new XRDWrapper(sessions, wrapperDomain, ledgFolder());
    ledgFolderLock().acquire();
    // Counted only after the wrapper exists: if creating it throws, the destructor does not run
    // and could not take the count back.
    ++gLedgFolderRef;
    ledgFolderLock().release();
}

XRDConnector::~XRDConnector()
{
    // The cache goes before the wrapper it was read through.
    clearCache();
    delete mWrapper;
    ledgFolderLock().acquire();
    // The last connector to go drops the folder, so later ones start with an empty folder until
    // setLedgFolder is called again.
    if (gLedgFolderRef > 0 && --gLedgFolderRef == 0) {
        delete gLedgFolder;
        gLedgFolder = nullptr;
    }
    ledgFolderLock().release();
}

void XRDConnector::setLedgFolder(const SoString& folder)
{
    ledgFolderLock().acquire();
    if (gLedgFolder == nullptr)
        gLedgFolder = new SoString(folder);
    else
        *gLedgFolder = folder;
    ledgFolderLock().release();
}

SoString XRDConnector::getLedgFolder()
{
    return ledgFolder();
}

// This and the next three methods report success without storing anything.
bool XRDConnector::addToGroup(const TressilTalk::Specifier&, const SoString&, const SoString*)
{
    return true;
}

bool XRDConnector::removeFromGroup(const TressilTalk::Specifier&, const SoString&, const SoString*)
{
    return true;
}

bool XRDConnector::registerApplication(const TRConnectorAppInfo&)
{
    return true;
}

bool XRDConnector::unregisterApplication(const TRConnectorAppInfo&)
{
    return true;
}

SoString XRDConnector::getName() const
{
    SoString name("XRD");
    if (mSessions && mDomain == kOrrinDomain)
        return name;
    // Without sessions and with a domain above the highest, the name is just "XRD-cache".
    name << (mSessions ? "-master" : "-cache");
    if (mDomain <= kHighestDomain)
        name << kDomainSuffixes[mDomain];
    return name;
}

bool XRDConnector::initLists(TRConnectorAppInfoList& list, SoVector<SoString>& groups)
{
    list.clear();
    XRDInitLists builder(list, groups);
    const bool built = builder.run(*mWrapper);
    // The stamps are taken over even when the build failed.
    mLedgTimestamp = builder.getLedgTimestamp();
    mXrdTimestamp = builder.getXrdTimestamp();
    return built;
}

bool XRDConnector::updateCache(bool withRunningApps)
{
    ObjectLock lock(this);
    // Zero means no stamp has been recorded, so there is nothing to compare with.
    if (mLedgTimestamp == 0)
        return false;
    bool changed = false;
    unsigned long stamp = 0;
    if (mWrapper->ledgGetLastModTime(stamp) == 0 && stamp != mLedgTimestamp) {
        mLedgTimestamp = stamp;
        changed = true;
    }
    // Both stamps are brought up to date before the cache is cleared, so changes in both sources
    // cause one refresh, not two. A stamp that cannot be read counts as unchanged.
    if (mWrapper->xrdGetLastModTime(stamp) == 0 && stamp != mXrdTimestamp)
        mXrdTimestamp = stamp;
    else if (!changed && !withRunningApps)
        return false;
    clearCache();
    if (!withRunningApps)
        return true;
    return TressilTalkConnector::updateCache(true);
}

// Returns the later of the two stamps, or the first alone when the second cannot be read.
unsigned long XRDConnector::getTimestamp() const
{
    unsigned long ledg = 0;
    mWrapper->ledgGetLastModTime(ledg);
    unsigned long xrd = 0;
    if (mWrapper->xrdGetLastModTime(xrd) != 0)
        return ledg;
    return xrd > ledg ? xrd : ledg;
}

// Skips a record that is already listed, and every record when there is no list.
bool XRDConnector::skipImport(const TRConnectorAppInfo& record) const
{
    const TRConnectorAppInfoList* list = getAppInfoList();
    return list == nullptr || list->find(record.mSpecifier, nullptr) != nullptr;
}

}  // namespace VlObjects
