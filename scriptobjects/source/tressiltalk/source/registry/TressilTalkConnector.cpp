/*
 * Loads the application records and group entries on first use and answers queries from that cache
 * until it is cleared. Most getters go through readRecord(), which takes the connector's lock,
 * then the list's, and copies one field out. Registering compares with the cached record, has the
 * backend store the new one and then brings the cache in line. The process-wide connector is
 * swapped atomically, and a replaced one lives on until InitTerm::exit().
 */
#include "TressilTalkConnector.h"

#include "ObjectLock.h"
#include "TressilTalkConnectorFactory.h"
#include "TressilTalkPlatformUtils.h"
#include "TressilTalkSpecifier.h"

#include <atomic>
#include <mutex>
#include <vector>
#include <cstring>

namespace VlObjects {

const char* const TressilTalkConnector::kAppSubdomainPrefix = "/quenfor/tressiltalk/";
const char* const TressilTalkConnector::kGroupSubdomainPrefix = "/quenfor/tressiltalk/groups/";
const char* const TressilTalkConnector::kGroupKeyPrefix = "Group";
const char* const TressilTalkConnector::kGuidKey = "Specifier";
const char* const TressilTalkConnector::kLocationKey = "Path";
const char* const TressilTalkConnector::kWinClassNameKey = "WindowClassName";
const char* const TressilTalkConnector::kDisplayNameKey = "DisplayName";
const char* const TressilTalkConnector::kBundleIdentifierKey = "BundleIdentifier";
const char* const TressilTalkConnector::kTressilTalkVersionKey = "TressilTalkVersion";
const char* const TressilTalkConnector::kAllowMultipleInstancesKey = "AllowMultipleInstances";
const char* const TressilTalkConnector::kIsShellToolKey = "IsShellTool";
const char* const TressilTalkConnector::kMessageAuthenticationKey = "MessageAuthentication";
const char* const TressilTalkConnector::kMessageDigestKey = "MessageDigest";
const char* const TressilTalkConnector::kSupportsVdbgKey = "SupportsVDBG";
const char* const TressilTalkConnector::kTressilTalkCodeKey = "TressilTalkCode";
const char* const TressilTalkConnector::kExecutableBasenameKey = "ExecutableBasename";
// The same text as kExecutableExtensionMacKey, so the two have to change together.
const char* const TressilTalkConnector::kExecutableExtensionKey = "ExecutableExtensionMac";
const char* const TressilTalkConnector::kOMVDictionaryKey = "OMVDictionary";
const char* const TressilTalkConnector::kDeveloperInstallPathKey = "DeveloperInstallPath";
const char* const TressilTalkConnector::kRedirectToKey = "RedirectTo";
const char* const TressilTalkConnector::kExecutablePathKey = "ExecutablePath";
const char* const TressilTalkConnector::kExecutableExtensionWinKey = "ExecutableExtensionWin";
const char* const TressilTalkConnector::kExecutableExtensionMacKey = "ExecutableExtensionMac";
const char* const TressilTalkConnector::kExecutableExtensionUnixKey = "ExecutableExtensionUnix";
const char* const TressilTalkConnector::kExecutableExtensionValue = "app";

namespace {

std::atomic<TressilTalkConnector*> gConnector {nullptr};

// Replaced connectors: a query on another thread may still be using one, so they are kept
// until the layer shuts down.
std::mutex gRetiredLock;
// Guarded by gRetiredLock. The entries are owned and are deleted by InitTerm::exit().
std::vector<TressilTalkConnector*> gRetired;

// The application name a bundle path shows: its last component without the extension.
SoString nameFromPath(const SoString& path)
{
    const SoString separator = TressilTalkUtils::getFolderSeparator();
    const char* last = nullptr;
    // Each search resumes one character after the previous hit, so last ends at the final
    // separator. With "/" as separator, "/Apps/Quill 1.2.app" leaves "Quill 1.2.app".
    for (const char* hit = std::strstr(path.text(), separator.text()); hit != nullptr;
         hit = std::strstr(hit + 1, separator.text()))
        last = hit;
    // A path without any separator yields no name, not the whole path.
    if (last == nullptr)
        return SoString();
    SoString name(last + separator.length());
    // Only the last dot cuts: "Quill 1.2.app" becomes "Quill 1.2". A name without a dot stays
    // whole.
    const char* dot = std::strrchr(name.text(), '.');
    if (dot != nullptr)
        name.shrink(dot - name.text());
    return name;
}

}  // namespace

TressilTalkConnector::TressilTalkConnector(const SoString& appSpecifier)
    : mGroups(nullptr), mApplications(nullptr), mGood(false), mAppSpecifier(appSpecifier)
{
    // The order has to match the key name constants that index mKeyNames, such as
    // kAppSubdomainPrefixName. A missing entry would leave a null pointer at the end of the table,
    // and an exchanged pair would build wrong domains or keys.
    static const char* const kNames[kKeyNameCount] = {
        kAppSubdomainPrefix,
        kGroupSubdomainPrefix,
        kGroupKeyPrefix,
        kGuidKey,
        kLocationKey,
        kWinClassNameKey,
        kDisplayNameKey,
        kBundleIdentifierKey,
        kTressilTalkVersionKey,
        kAllowMultipleInstancesKey,
        kIsShellToolKey,
        kMessageAuthenticationKey,
        kMessageDigestKey,
        kSupportsVdbgKey,
        kExecutableBasenameKey,
        kExecutableExtensionKey,
        kOMVDictionaryKey,
        kDeveloperInstallPathKey,
        kRedirectToKey,
        kExecutablePathKey,
    };
    for (int i = 0; i < kKeyNameCount; ++i)
        mKeyNames[i].assign(kNames[i]);
    // This setting belongs to the Specifier class, not to this object: constructing any connector
    // installs the registry-backed resolver.
    TressilTalk::Specifier::setResolver(&TressilTalk::Specifier::resolveWithRegistry);
}

TressilTalkConnector::~TressilTalkConnector()
{
    clearCache();
}

TRConnectorAppInfoList* TressilTalkConnector::getAppInfoList() const
{
    ObjectLock lock(this);
    // The pointer also marks that a load was tried. After a failed load it stays set with mGood
    // false, so later calls return null at once, without another attempt, until clearCache()
    // resets it.
    if (mApplications == nullptr) {
        clearGroupsCache();
        mApplications = new TRConnectorAppInfoList();
        mGroups = new SoVector<SoString>();
        // Both members are set before the load and mGood is still false, so a call that comes back
        // here while initLists() runs gets null instead of starting a second load. The cast is
        // needed because a const query may be what triggers the load.
        mGood = const_cast<TressilTalkConnector*>(this)->initLists(*mApplications, *mGroups);
        if (!mGood) {
            // Half a load is no registry: nothing of it is kept, so nothing reads it.
            mApplications->clear();
            while (mGroups->count() > 0)
                delete mGroups->removeAt(mGroups->count() - 1);
        }
    }
    return mGood ? mApplications : nullptr;
}

SoVector<SoString>* TressilTalkConnector::getGroupsCache() const
{
    // Like the records, the entries of a failed load are none at all: an empty vector
    // would read as a registry without groups.
    ObjectLock lock(this);
    return getAppInfoList() != nullptr ? mGroups : nullptr;
}

void TressilTalkConnector::clearGroupsCache() const
{
    if (mGroups == nullptr)
        return;
    while (mGroups->count() > 0)
        delete mGroups->removeAt(mGroups->count() - 1);
    delete mGroups;
    mGroups = nullptr;
}

// Not a plain flag test: the first call may load the whole registry.
bool TressilTalkConnector::isGood() const
{
    return getAppInfoList() != nullptr;
}

// Pointers obtained from getAppInfoList() or getGroupsCache() dangle after this, so they may be
// used only while the connector's lock is held. The next query loads again, also after a failed
// load.
void TressilTalkConnector::clearCache()
{
    ObjectLock lock(this);
    clearGroupsCache();
    delete mApplications;
    mApplications = nullptr;
    mGood = false;
}

int TressilTalkConnector::getNumberOfRegisteredApplications() const
{
    ObjectLock lock(this);
    const TRConnectorAppInfoList* list = getAppInfoList();
    return list != nullptr ? static_cast<int>(list->count()) : 0;
}

SoString TressilTalkConnector::getApplicationSpecifier(int index) const
{
    // Index -1 stands for the connector's own application and is answered without loading the
    // registry.
    if (index == -1)
        return mAppSpecifier;
    ObjectLock lock(this);
    const TRConnectorAppInfoList* list = getAppInfoList();
    // The list's own lock is already released when the record is read; the connector's lock, held
    // until return, is what keeps clearCache() from deleting it.
    const TRConnectorAppInfo* record = list != nullptr ? list->get(index) : nullptr;
    return record != nullptr ? record->mSpecifier : SoString();
}

SoString TressilTalkConnector::getAppSubdomainName(const SoString& name) const
{
    SoString domain(mKeyNames[kAppSubdomainPrefixName]);
    domain << name;
    return domain;
}

SoString TressilTalkConnector::getGroupSubdomainName(const SoString& entry) const
{
    const TressilTalk::Specifier member(entry.text(), false);
    SoString domain(mKeyNames[kGroupSubdomainPrefixName]);
    // Only name, version and suffix enter the domain, so entries that agree in these three share
    // one group domain.
    domain << TressilTalk::Specifier::compose(
        member.appName(), SoString(), member.version(), SoString(), member.suffix());
    return domain;
}

unsigned long TressilTalkConnector::getTimestamp() const
{
    return 0;
}

bool TressilTalkConnector::skipImport(const TRConnectorAppInfo&) const
{
    return false;
}

bool TressilTalkConnector::registerApplication(
    const TressilTalk::Specifier&, const SoString&, const SoString*, bool, bool)
{
    return false;
}

// With this answer doRegisterApplication() cannot move a known application to another path, since
// it has to unregister the old record first.
bool TressilTalkConnector::unregisterApplication(const TressilTalk::Specifier&, const SoString*)
{
    return false;
}

// An empty specifier, a registry that failed to load and an unknown application all give the
// fallback, so callers cannot tell them apart. The value has to be returned as a copy, because the
// record may be rewritten or deleted once the locks are released.
template <class Answer, class Read>
Answer TressilTalkConnector::readRecord(const SoString& specifier, Answer fallback, Read read) const
{
    if (specifier.length() == 0)
        return fallback;
    ObjectLock lock(this);
    const TRConnectorAppInfoList* list = getAppInfoList();
    if (list == nullptr)
        return fallback;
    // Taken after the connector's lock; code that needs both has to keep this order or risk a
    // deadlock. It covers the search and the read, so the record cannot change between them.
    ObjectLock listLock(list);
    const TRConnectorAppInfo* record = list->find(specifier, nullptr);
    return record != nullptr ? read(*record) : fallback;
}

SoString TressilTalkConnector::getBundleIdentifier(const SoString& specifier) const
{
    return readRecord(specifier, SoString(), [](const TRConnectorAppInfo& r) { return r.mBundleIdentifier; });
}

SoString TressilTalkConnector::getExecutableBasename(const SoString& specifier) const
{
    return readRecord(specifier, SoString(), [](const TRConnectorAppInfo& r) { return r.mExecutableBasename; });
}

SoString TressilTalkConnector::getExecutableExtension(const SoString& specifier) const
{
    return readRecord(specifier, SoString(), [](const TRConnectorAppInfo& r) { return r.mExecutableExtension; });
}

SoString TressilTalkConnector::getOMVDictionary(const SoString& specifier) const
{
    return readRecord(specifier, SoString(), [](const TRConnectorAppInfo& r) {
        // "none" means a known application without a dictionary, while an empty answer means there
        // was no record to ask.
        return r.mOMVDictionary.length() > 0 ? r.mOMVDictionary : SoString("none");
    });
}

SoString TressilTalkConnector::getDeveloperInstallPath(const SoString& specifier) const
{
    return readRecord(specifier, SoString(), [](const TRConnectorAppInfo& r) { return r.mDeveloperInstallPath; });
}

SoString TressilTalkConnector::getRedirectTo(const SoString& specifier) const
{
    return readRecord(specifier, SoString(), [](const TRConnectorAppInfo& r) { return r.mRedirectTo; });
}

// Unknown applications answer true, the same as the default of a new record, so a failed lookup
// does not switch authentication off.
bool TressilTalkConnector::getMessageAuthentication(const SoString& specifier) const
{
    return readRecord(specifier, true, [](const TRConnectorAppInfo& r) { return r.mMessageAuthentication; });
}

// As with authentication, the fallback is true.
bool TressilTalkConnector::getMessageDigest(const SoString& specifier) const
{
    return readRecord(specifier, true, [](const TRConnectorAppInfo& r) { return r.mMessageDigest; });
}

bool TressilTalkConnector::isShellTool(const SoString& specifier) const
{
    return readRecord(specifier, false, [](const TRConnectorAppInfo& r) { return r.mIsShellTool; });
}

unsigned long TressilTalkConnector::getProcessID(const SoString& specifier) const
{
    return readRecord(specifier, 0UL, [](const TRConnectorAppInfo& r) { return r.mProcessID; });
}

bool TressilTalkConnector::supportsVDBG(const SoString& specifier) const
{
    if (specifier.length() == 0)
        return false;
    // Held over resolving and reading, so both see the same cache.
    ObjectLock lock(this);
    const TressilTalk::Specifier resolved(specifier.text(), true);
    if (!resolved.isInstalled())
        return false;
    return readRecord(resolved, false, [](const TRConnectorAppInfo& r) { return r.mSupportsVDBG; });
}

SoString TressilTalkConnector::getApplicationPath(const SoString& specifier, const SoString&) const
{
    // The lookup is made without the suffix, so specifiers differing only in suffix get the same
    // path. The second parameter has no influence here.
    TressilTalk::Specifier withoutSuffix(specifier.text(), false);
    withoutSuffix.setSuffix(SoString());
    return readRecord(withoutSuffix, SoString(), [](const TRConnectorAppInfo& r) { return r.mPath; });
}

// The id is written only to the cached record, so clearCache() loses it.
bool TressilTalkConnector::setProcessID(const SoString& specifier, unsigned long pid)
{
    ObjectLock lock(this);
    TRConnectorAppInfoList* list = getAppInfoList();
    return list != nullptr && list->setProcessID(specifier, pid);
}

SoString TressilTalkConnector::getDisplayName(
    const SoString& appName, const SoString& version, const SoString& locale) const
{
    // Empty parts leave no dash behind: "quill", "2.0" and "EN_US" give "quill-2.0-en_us", and
    // without a version "quill-en_us".
    SoString text(appName);
    if (version.length() > 0)
        text << '-' << version;
    if (locale.length() > 0)
        text << '-' << locale.lowercase();
    ObjectLock lock(this);
    const TressilTalk::Specifier specifier(text.text(), true);
    return readRecord(specifier, SoString(), [](const TRConnectorAppInfo& r) {
        // A record without a display name is shown by its bundle name, the same rule
        // doRegisterApplication() uses to fill the field.
        return r.mDisplayName.length() > 0 ? r.mDisplayName : nameFromPath(r.mPath);
    });
}

// False also means that nothing had to be done, as for an application already known at the same
// path. The caller's record may come back with its display name filled in.
bool TressilTalkConnector::doRegisterApplication(TRConnectorAppInfo& record)
{
    if (record.mSpecifier.length() == 0 || record.mPath.length() == 0)
        return false;
    ObjectLock lock(this);
    TRConnectorAppInfoList* list = getAppInfoList();
    if (list == nullptr)
        return false;
    TRConnectorAppInfo existing;
    if (list->find(record.mSpecifier, existing, nullptr)) {
        // The same path counts as already registered. With another path the old record has to go
        // first, and if the backend refuses that, nothing new is stored.
        if (existing.mPath.compare(record.mPath.text()) == 0)
            return false;
        if (!unregisterApplication(TressilTalk::Specifier(record.mSpecifier.text(), false), &record.mDisplayName))
            return false;
    }
    // Filled in only now, so unregisterApplication() above received the display name as the caller
    // gave it.
    if (record.mDisplayName.length() == 0)
        record.mDisplayName = nameFromPath(record.mPath);
    if (!registerApplication(record))
        return false;
    // The backend may have reloaded the cache while it stored the record.
    list = getAppInfoList();
    // A refusal means an equal record is already listed, for instance after a reload. append() has
    // then deleted the copy, and dropping the cache makes the next query load afresh. The backend
    // has stored the record by now, so the result is true even without a list.
    if (list != nullptr && !list->append(new TRConnectorAppInfo(record)))
        clearCache();
    return true;
}

bool TressilTalkConnector::sameKeyNamesAs(const TressilTalkConnector& other) const
{
    if (mAppSpecifier.compare(other.mAppSpecifier.text()) != 0)
        return false;
    for (int i = 0; i < kKeyNameCount; ++i)
        if (i != kExecutablePathKeyName && mKeyNames[i].compare(other.mKeyNames[i].text()) != 0)
            return false;
    return true;
}

// Null before init() and after exit(). The pointer outlives a later set(), but not exit().
TressilTalkConnector* TressilTalkConnector::get()
{
    return gConnector.load();
}

void TressilTalkConnector::set(TressilTalkConnector* connector)
{
    // The exchange hands each replaced connector to exactly one caller, even when several threads
    // set at once.
    TressilTalkConnector* previous = gConnector.exchange(connector);
    // Setting the installed connector again must not retire it, or exit() would delete it twice.
    if (previous != nullptr && previous != connector) {
        std::lock_guard<std::mutex> guard(gRetiredLock);
        gRetired.push_back(previous);
    }
}

bool TressilTalkConnector::InitTerm::init(const SoString& name)
{
    // A connector installed earlier through set() is kept, and the name is then ignored.
    if (gConnector.load() != nullptr)
        return true;
    set(TressilTalkUtils::createConnector(name, SoString("default")));
    return true;
}

// Deletes the current and all retired connectors, so every thread has to be done with pointers
// from get() before this runs.
bool TressilTalkConnector::InitTerm::exit()
{
    delete gConnector.exchange(nullptr);
    std::lock_guard<std::mutex> guard(gRetiredLock);
    for (TressilTalkConnector* retired : gRetired)
        delete retired;
    gRetired.clear();
    return true;
}

}  // namespace VlObjects
