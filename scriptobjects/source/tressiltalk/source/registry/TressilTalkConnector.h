#pragma once
#include "SoLockable.h"
#include "SoString.h"
#include "SoVector.h"
#include "TRConnectorAppInfo.h"
#include "TRConnectorAppInfoList.h"
#include "TressilTalk.h"

namespace VlObjects {

class TressilTalkContext;

// The application registry: which applications are installed, where they live, how
// messages to them are protected, and the process ids of launched instances. A backend
// fills the cache (initLists) and stores registrations. Queries never fail loudly:
// without a registry or a record they give their default.
//
// Locks: the connector's lock is always taken before its record list's.
class TressilTalkConnector : public SoLockable {
public:
    static const char* const kAppSubdomainPrefix;
    static const char* const kGroupSubdomainPrefix;
    static const char* const kGroupKeyPrefix;
    static const char* const kGuidKey;
    static const char* const kLocationKey;
    static const char* const kWinClassNameKey;
    static const char* const kDisplayNameKey;
    static const char* const kBundleIdentifierKey;
    static const char* const kTressilTalkVersionKey;
    static const char* const kAllowMultipleInstancesKey;
    static const char* const kIsShellToolKey;
    static const char* const kMessageAuthenticationKey;
    static const char* const kMessageDigestKey;
    static const char* const kSupportsVdbgKey;
    static const char* const kTressilTalkCodeKey;
    static const char* const kExecutableBasenameKey;
    static const char* const kExecutableExtensionKey;
    static const char* const kOMVDictionaryKey;
    static const char* const kDeveloperInstallPathKey;
    static const char* const kRedirectToKey;
    static const char* const kExecutablePathKey;
    static const char* const kExecutableExtensionWinKey;
    static const char* const kExecutableExtensionMacKey;
    static const char* const kExecutableExtensionUnixKey;
    static const char* const kExecutableExtensionValue;

    // The key names a connector holds, in this order.
    enum KeyName {
        kAppSubdomainPrefixName,
        kGroupSubdomainPrefixName,
        kGroupKeyPrefixName,
        kGuidKeyName,
        kLocationKeyName,
        kWinClassNameKeyName,
        kDisplayNameKeyName,
        kBundleIdentifierKeyName,
        kTressilTalkVersionKeyName,
        kAllowMultipleInstancesKeyName,
        kIsShellToolKeyName,
        kMessageAuthenticationKeyName,
        kMessageDigestKeyName,
        kSupportsVdbgKeyName,
        kExecutableBasenameKeyName,
        kExecutableExtensionKeyName,
        kOMVDictionaryKeyName,
        kDeveloperInstallPathKeyName,
        kRedirectToKeyName,
        kExecutablePathKeyName,
        kKeyNameCount
    };

    explicit TressilTalkConnector(const SoString& appSpecifier);
    ~TressilTalkConnector() override;
    TressilTalkConnector(const TressilTalkConnector&) = delete;
    TressilTalkConnector& operator=(const TressilTalkConnector&) = delete;

    // Diagnostics tree lines of every registered application and group, under prefix.
    virtual void appendDiagnostics(SoString& out, const SoString& prefix) const;
    // Seen from sender, the version of target that belongs to sender's version of group.
    virtual SoString findPreferredApp(const SoString& sender, const SoString& target, const SoString& group);
    // The group, with the highest group version, that lists the application.
    virtual SoString findGroupForSpecifier(const SoString& specifier, SoString* groupVersion);
    // The member of the group version meant by appName.
    virtual SoString findSpecifierInGroup(const SoString& appName, const SoString& group, const SoString& groupVersion);
    virtual bool isGood() const;
    // Launches the registered target and records its process id; context is not used.
    virtual bool launchTarget(
        const SoString& target, const SoString& parameters, bool foreground, TressilTalkContext* context);
    virtual int getNumberOfRegisteredApplications() const;
    // Index -1 is the own application.
    virtual SoString getApplicationSpecifier(int index) const;
    virtual SoString getDisplayName(const SoString& appName, const SoString& version, const SoString& locale) const;
    virtual void bringToFront(const SoString& target, TressilTalkContext* context) const;
    // The path of the record for specifier without its suffix; caller is not used.
    virtual SoString getApplicationPath(const SoString& specifier, const SoString& caller) const;
    virtual bool supportsVDBG(const SoString& specifier) const;
    virtual bool isShellTool(const SoString& specifier) const;
    virtual bool getMessageAuthentication(const SoString& specifier) const;
    virtual bool getMessageDigest(const SoString& specifier) const;
    virtual SoString getBundleIdentifier(const SoString& specifier) const;
    virtual SoString getExecutableBasename(const SoString& specifier) const;
    virtual SoString getExecutableExtension(const SoString& specifier) const;
    // "none" for a record without one.
    virtual SoString getOMVDictionary(const SoString& specifier) const;
    virtual SoString getDeveloperInstallPath(const SoString& specifier) const;
    virtual SoString getRedirectTo(const SoString& specifier) const;
    virtual bool setProcessID(const SoString& specifier, unsigned long pid);
    virtual unsigned long getProcessID(const SoString& specifier) const;
    // Back to unloaded; the next query loads again.
    virtual void clearCache();
    // Store nothing here and answer false; a backend that stores registrations overrides them.
    virtual bool registerApplication(const TressilTalk::Specifier& specifier, const SoString& path,
        const SoString* displayName, bool flag, bool running);
    virtual bool unregisterApplication(const TressilTalk::Specifier& specifier, const SoString* displayName);
    virtual bool addToGroup(
        const TressilTalk::Specifier& specifier, const SoString& group, const SoString* groupVersion)
        = 0;
    virtual bool removeFromGroup(
        const TressilTalk::Specifier& specifier, const SoString& group, const SoString* groupVersion)
        = 0;
    virtual SoString getName() const = 0;
    // The configuration text of one application, or of the groups for "groups"; empty
    // when there is nothing to write.
    virtual SoString getConnectorConfig(const SoString& name) const;
    // Registers every record and group membership of other here.
    virtual bool importFrom(TressilTalkConnector& other);
    virtual bool removeAll();
    virtual bool updateCache(bool withRunningApps);
    virtual unsigned long getTimestamp() const;
    // Same key names, records and group entries, in any order.
    virtual bool isEqual(const TressilTalkConnector& other) const;
    // Fills the record list and the group entries from the backend.
    virtual bool initLists(TRConnectorAppInfoList& list, SoVector<SoString>& groups) = 0;
    // As isEqual, but the larger side need only be found in the smaller one.
    virtual bool validate(const TressilTalkConnector& other) const;
    virtual bool registerApplication(const TRConnectorAppInfo& record) = 0;
    virtual bool unregisterApplication(const TRConnectorAppInfo& record) = 0;
    virtual bool skipImport(const TRConnectorAppInfo& record) const;
    // Registers the suite's applications that run without being installed.
    virtual bool registerRunningApps();

    // The loaded record list, loading it on first use; null when the load failed.
    TRConnectorAppInfoList* getAppInfoList() const;
    // The group entries ("group/version/member"), loading the cache when none exist.
    SoVector<SoString>* getGroupsCache() const;
    SoString getAppSubdomainName(const SoString& name) const;
    // The group prefix and the entry with its member's locale and instance removed.
    SoString getGroupSubdomainName(const SoString& entry) const;
    const SoString& getAppSpecifier() const { return mAppSpecifier; }
    const SoString& getKeyName(KeyName key) const { return mKeyNames[key]; }
    // Stores a record through the backend and lists it.
    bool doRegisterApplication(TRConnectorAppInfo& record);

    // Splits "group/version/member"; false without two "/".
    static bool parseEntry(const SoString& entry, SoString& group, SoString& groupVersion, SoString& member);

    // The process's connector.
    static TressilTalkConnector* get();
    // Replaces the process's connector and owns the new one, also after InitTerm::exit; the
    // replaced one is deleted at the next InitTerm::exit.
    static void set(TressilTalkConnector* connector);

    class InitTerm {
    public:
        static bool init(const SoString& name);
        static bool exit();
    };

private:
    template <class Answer, class Read>
    Answer readRecord(const SoString& specifier, Answer fallback, Read read) const;
    void clearGroupsCache() const;
    bool sameKeyNamesAs(const TressilTalkConnector& other) const;

    mutable SoVector<SoString>* mGroups;
    mutable TRConnectorAppInfoList* mApplications;
    mutable bool mGood;
    SoString mAppSpecifier;
    SoString mKeyNames[kKeyNameCount];
};

}  // namespace VlObjects
