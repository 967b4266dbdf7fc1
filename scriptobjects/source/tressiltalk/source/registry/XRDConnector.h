#pragma once
#include "TressilTalkConnector.h"

class XRDWrapper;

namespace VlObjects {

// The registry over the installer database of the machine. Writes through it are not
// supported: registrations and group changes succeed without effect.
class XRDConnector : public TressilTalkConnector {
public:
    enum DomainKey {
        kInstallerDomain = 0,
        kOrrinDomain = 1,
        kKvlDomain = 2,
        kQwdDomain = 3,
        kZrpDomain = 4,
    };

    // The installer database library is loaded from the folder set with setLedgFolder
    // when one is set, else from the installation's own library folder.
    XRDConnector(const SoString& name, bool sessions, unsigned int domain);
    ~XRDConnector() override;

    using TressilTalkConnector::registerApplication;
    using TressilTalkConnector::unregisterApplication;

    bool addToGroup(
        const TressilTalk::Specifier& specifier, const SoString& group, const SoString* groupVersion) override;
    bool removeFromGroup(
        const TressilTalk::Specifier& specifier, const SoString& group, const SoString* groupVersion) override;
    // "XRD" for sessions over the messaging domain; otherwise with its kind and domain.
    SoString getName() const override;
    // Reloads when the database changed since the last load.
    bool updateCache(bool withRunningApps) override;
    unsigned long getTimestamp() const override;
    bool initLists(TRConnectorAppInfoList& list, SoVector<SoString>& groups) override;
    bool registerApplication(const TRConnectorAppInfo& record) override;
    bool unregisterApplication(const TRConnectorAppInfo& record) override;
    // Records it already lists (or any, without a list) are not imported again.
    bool skipImport(const TRConnectorAppInfo& record) const override;

    // Must be set before a connector is created to take effect; released with the last
    // connector.
    static void setLedgFolder(const SoString& folder);
    static SoString getLedgFolder();

private:
    XRDWrapper* mWrapper;
    unsigned long mLedgTimestamp;
    unsigned long mXrdTimestamp;
    unsigned int mDomain;
    bool mSessions;
};

}  // namespace VlObjects
