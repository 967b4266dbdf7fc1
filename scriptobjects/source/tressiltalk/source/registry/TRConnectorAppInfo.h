#pragma once
#include "SoString.h"

namespace VlObjects {

// What the application registry knows of one application. The specifier is the
// record's identity; processID is run-time state and never stored in the registry.
class TRConnectorAppInfo : public SoHeap {
public:
    // The messaging protocol version of an application that names none.
    static const double kDefaultTressilTalkVersion;

    TRConnectorAppInfo();
    TRConnectorAppInfo(const TRConnectorAppInfo& other);
    TRConnectorAppInfo& operator=(const TRConnectorAppInfo& other);
    ~TRConnectorAppInfo() override;

    // Copies every field, processID included.
    void assign(const TRConnectorAppInfo& other);
    // Every field but processID: texts byte-wise, the version as a number.
    bool operator==(const TRConnectorAppInfo& other) const;
    bool operator!=(const TRConnectorAppInfo& other) const { return !(*this == other); }

    SoString mSpecifier;
    // Bundle path used for launching; an application without one is not installed.
    SoString mPath;
    SoString mWindowClassName;
    SoString mBundleIdentifier;
    SoString mDisplayName;
    double mTressilTalkVersion;
    bool mAllowMultipleInstances;
    bool mIsShellTool;
    bool mSupportsVDBG;
    bool mMessageAuthentication;
    bool mMessageDigest;
    SoString mExecutableBasename;
    SoString mExecutableExtension;
    SoString mOMVDictionary;
    SoString mDeveloperInstallPath;
    // Specifier of the record whose path this one takes over.
    SoString mRedirectTo;
    unsigned long mProcessID;
};

}  // namespace VlObjects
