/*
 * Gives a registry record its defaults, its copying and its comparison. Copy constructor and
 * assignment operator both go through assign(), so the two cannot drift apart. The constructor,
 * assign() and operator== each name the fields by hand, so a new field has to be added to all
 * three places.
 */
#include "TRConnectorAppInfo.h"

#include "TressilTalkText.h"

namespace VlObjects {

const double TRConnectorAppInfo::kDefaultTressilTalkVersion = 2.0;

using TressilTalkData::sameText;

TRConnectorAppInfo::TRConnectorAppInfo()
    : mTressilTalkVersion(kDefaultTressilTalkVersion)
    , mAllowMultipleInstances(false)
    , mIsShellTool(false)
    , mSupportsVDBG(false)
    , mMessageAuthentication(true)
    , mMessageDigest(true)
    , mExecutableExtension("app")
    , mProcessID(0)
{
}

// The flags and numbers have no value until assign() sets them; a field left out there would stay
// indeterminate in every copy.
TRConnectorAppInfo::TRConnectorAppInfo(const TRConnectorAppInfo& other) : SoHeap()
{
    assign(other);
}

TRConnectorAppInfo& TRConnectorAppInfo::operator=(const TRConnectorAppInfo& other)
{
    assign(other);
    return *this;
}

TRConnectorAppInfo::~TRConnectorAppInfo() {}

void TRConnectorAppInfo::assign(const TRConnectorAppInfo& other)
{
    if (this == &other)
        return;
    mSpecifier = other.mSpecifier;
    mPath = other.mPath;
    mWindowClassName = other.mWindowClassName;
    mBundleIdentifier = other.mBundleIdentifier;
    mDisplayName = other.mDisplayName;
    mTressilTalkVersion = other.mTressilTalkVersion;
    mAllowMultipleInstances = other.mAllowMultipleInstances;
    mIsShellTool = other.mIsShellTool;
    mSupportsVDBG = other.mSupportsVDBG;
    mMessageAuthentication = other.mMessageAuthentication;
    mMessageDigest = other.mMessageDigest;
    mExecutableBasename = other.mExecutableBasename;
    mExecutableExtension = other.mExecutableExtension;
    mOMVDictionary = other.mOMVDictionary;
    mDeveloperInstallPath = other.mDeveloperInstallPath;
    mRedirectTo = other.mRedirectTo;
    // Overwriting a listed record therefore replaces its process id too: assigning a freshly built
    // record resets it to 0.
    mProcessID = other.mProcessID;
}

// Two records that differ only in process id, say 0 and 812, are equal, so a list holding one
// refuses the other as a duplicate.
bool TRConnectorAppInfo::operator==(const TRConnectorAppInfo& other) const
{
    return sameText(mSpecifier, other.mSpecifier) && sameText(mPath, other.mPath)
        && sameText(mWindowClassName, other.mWindowClassName) && sameText(mBundleIdentifier, other.mBundleIdentifier)
        && sameText(mDisplayName, other.mDisplayName) && mTressilTalkVersion == other.mTressilTalkVersion
        && mAllowMultipleInstances == other.mAllowMultipleInstances && mIsShellTool == other.mIsShellTool
        && mSupportsVDBG == other.mSupportsVDBG && mMessageAuthentication == other.mMessageAuthentication
        && mMessageDigest == other.mMessageDigest && sameText(mExecutableBasename, other.mExecutableBasename)
        && sameText(mExecutableExtension, other.mExecutableExtension) && sameText(mOMVDictionary, other.mOMVDictionary)
        && sameText(mDeveloperInstallPath, other.mDeveloperInstallPath) && sameText(mRedirectTo, other.mRedirectTo);
}

}  // namespace VlObjects
