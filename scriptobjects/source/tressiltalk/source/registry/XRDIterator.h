#pragma once
#include "SoString.h"
#include "TRConnectorAppInfo.h"

class XRDWrapper;

namespace VlObjects {

// Walks the messaging subdomains of the installer database and turns their keys into
// application records and group entries, handed to onAppInfo and onGroupInfo.
class XRDIterator : public SoHeap {
public:
    XRDIterator();
    ~XRDIterator() override;
    XRDIterator(const XRDIterator&) = delete;
    XRDIterator& operator=(const XRDIterator&) = delete;

    // False without the library or when a listing fails; an empty database is fine.
    bool run(XRDWrapper& wrapper);

    virtual void onStart(XRDWrapper& wrapper);
    virtual void onEnd(XRDWrapper& wrapper);
    virtual bool onStartSubDomain(XRDWrapper& wrapper, const SoString& subdomain, TRConnectorAppInfo& record);
    virtual bool onEndSubDomain(XRDWrapper& wrapper, const SoString& subdomain, TRConnectorAppInfo& record);
    virtual bool onKey(XRDWrapper& wrapper, const SoString& subdomain, const SoString& key, TRConnectorAppInfo& record);
    virtual bool onError(XRDWrapper& wrapper, const SoString& subdomain, const SoString& key);
    virtual bool onAppInfo(XRDWrapper& wrapper, TRConnectorAppInfo& record) = 0;
    virtual bool onGroupInfo(XRDWrapper& wrapper, const SoString& key, const SoString& group) = 0;

    unsigned long getLedgTimestamp() const { return mLedgTimestamp; }
    unsigned long getXrdTimestamp() const { return mXrdTimestamp; }

    // Whether an https executable location may become an application's path: its host
    // must be a name under the trusted domain suffix (a dot and the domain).
    static bool isTrustedWebLocation(const SoString& location, const SoString& trustedSuffix);

protected:
    enum KeyText {
        kAppPrefix,
        kGroupKeyPrefix,
        kGroupPrefix,
        kSpecifierKey,
        kPathKey,
        kWindowClassNameKey,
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
        kKeyTextCount
    };
    const SoString& keyText(KeyText key) const { return mKeyTexts[key]; }
    bool isGroupSubdomain(const SoString& subdomain) const;

private:
    bool storeField(const SoString& key, const SoString& value, TRConnectorAppInfo& record) const;

    SoString mKeyTexts[kKeyTextCount];
    SoString mTrustedDomainSuffix;
    unsigned long mLedgTimestamp;
    unsigned long mXrdTimestamp;
};

}  // namespace VlObjects
