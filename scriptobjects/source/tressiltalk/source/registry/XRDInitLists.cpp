/*
 * Fills the caller's application and group lists from the installer database while XRDIterator
 * walks the messaging subdomains. The start hook empties both lists and reads the codes and paths
 * of the payloads into joins, so it has to run before the first record arrives. A record without a
 * path is then matched to a join by its specifier, and its path is derived from the payload's
 * launch or configuration path. Records left with neither a path nor a redirect are dropped.
 */
#include "XRDInitLists.h"

#include "TressilTalkConnector.h"
#include "TressilTalkPlatformUtils.h"
#include "TressilTalkSpecifier.h"
#include "XRDWrapper.h"

#include <cstring>

namespace VlObjects {

namespace {

const char* const kConfigPathKey = "ZRPConfigPath";
const char* const kBundleInside = ".app/contents/macos";
const unsigned int kInstallerDomain = 0;
const unsigned int kOrrinDomain = 1;
const unsigned int kZrpDomain = 4;
// A configuration file lies this many levels below the folder the application is in.
const int kConfigDepth = 5;

// Cuts one component per round and gives an empty string when the separators run out. With "/" as
// the separator, /Apps/Foo.app/Contents/A/B/c.xml cut five times leaves /Apps.
SoString cutComponents(const SoString& path, int count)
{
    SoString cut(path);
    const SoString separator = TressilTalkUtils::getFolderSeparator();
    for (int i = 0; i < count; ++i) {
        const char* last = nullptr;
        for (const char* hit = std::strstr(cut.text(), separator.text()); hit != nullptr;
             hit = std::strstr(hit + 1, separator.text()))
            last = hit;
        if (last == nullptr)
            return SoString();
        cut.shrink(last - cut.text());
    }
    return cut;
}

}  // namespace

XRDInitLists::XRDInitLists(TRConnectorAppInfoList& applications, SoVector<SoString>& groups)
    : mApplications(applications), mGroups(groups)
{
}

XRDInitLists::~XRDInitLists()
{
    clearJoins();
}

void XRDInitLists::clearGroups()
{
    // The list belongs to the caller, but onGroupInfo allocates its strings, so each is deleted as
    // it is removed.
    while (mGroups.count() > 0)
        delete mGroups.removeAt(mGroups.count() - 1);
}

void XRDInitLists::clearJoins()
{
    while (mJoins.count() > 0)
        delete mJoins.removeAt(mJoins.count() - 1);
}

void XRDInitLists::onStart(XRDWrapper& wrapper)
{
    mApplications.clear();
    clearGroups();
    clearJoins();
    // Both lists are already empty here, so without the library no old entries remain.
    if (!wrapper.isGood())
        return;
    XRDTextList codes;
    const int listed = wrapper.hasSessions() ? wrapper.xrdGetDomainDataSubdomains(kOrrinDomain, codes)
                                             : wrapper.ledgGetCollectionPayloads(XRDWrapper::kInstalledState,
                                                 SoString(XRDWrapper::kDomainCollection), codes);
    if (listed != 0)
        return;
    for (long i = 0; i < codes.count(); ++i)
        if (codes.at(i)->text()[0] == '{')
            readPayload(wrapper, *codes.at(i));
}

void XRDInitLists::readPayload(XRDWrapper& wrapper, const SoString& code)
{
    SoString launchPath;
    const bool launchFound = wrapper.pdbGetAppLaunchPath(code, launchPath) == 0;

    const SoString configKey(kConfigPathKey);
    SoString configPath;
    // The first source with a non-empty value wins: the ZRP domain, then the Orrin domain when
    // there are sessions, and the installer domain last. Only the length is tested, so a failed
    // read counts the same as an empty value.
    wrapper.ledgGetPayloadData(code, kZrpDomain, configKey, configPath);
    if (configPath.length() == 0) {
        if (wrapper.hasSessions())
            wrapper.xrdGetDomainData(kOrrinDomain, code, configKey, configPath);
        else
            wrapper.ledgGetPayloadData(code, kInstallerDomain, configKey, configPath);
    }
    if (configPath.length() == 0)
        wrapper.ledgGetPayloadData(code, kInstallerDomain, configKey, configPath);
    if (!launchFound && configPath.length() == 0)
        return;

    // One payload can carry several codes: the plain key is read first, then the key followed by
    // 1, 2 and so on. The first missing or empty value ends the series, so a gap in the numbering
    // hides the codes after it.
    for (long counter = 0;; ++counter) {
        SoString key(TressilTalkConnector::kTressilTalkCodeKey);
        if (counter > 0)
            key << counter;
        SoString value;
        const int read = wrapper.hasSessions() ? wrapper.xrdGetDomainData(kOrrinDomain, code, key, value)
                                               : wrapper.ledgGetPayloadData(code, kInstallerDomain, key, value);
        if (read != 0 || value.length() == 0)
            break;
        XRDPayloadJoin* join = new XRDPayloadJoin();
        join->mCode = value.lowercase();
        join->mConfigPath = configPath;
        if (launchFound)
            join->mLaunchPath = launchPath;
        mJoins.append(join);
    }
}

const XRDPayloadJoin* XRDInitLists::findJoin(const SoString& specifier) const
{
    // Join codes include the subdomain prefix and specifiers do not, so it is put in front before
    // comparing. When payloads share a code, the first join wins.
    SoString code(TressilTalkConnector::kAppSubdomainPrefix);
    code << specifier.lowercase();
    for (long i = 0; i < mJoins.count(); ++i)
        if (mJoins.at(i)->mCode.compare(code.text()) == 0)
            return mJoins.at(i);
    return nullptr;
}

SoString XRDInitLists::pathFromJoin(const XRDPayloadJoin& join, const TRConnectorAppInfo& record) const
{
    // An executable inside a bundle names the bundle.
    const SoString lowered = join.mLaunchPath.lowercase();
    // The offset is found in the lowered text and used on the original, and the 4 keeps ".app":
    // /Apps/Foo.app/Contents/MacOS/Foo matches at 9, so the first 13 characters, /Apps/Foo.app,
    // are returned.
    if (const char* inside = std::strstr(lowered.text(), kBundleInside))
        return SoString(join.mLaunchPath.text(), inside - lowered.text() + 4);

    if (record.mExecutableBasename.length() == 0 || join.mConfigPath.length() == 0)
        return SoString();
    SoString folder(join.mConfigPath);
    // A dot anywhere in the path has it treated as a file's and cut back; without one it is used
    // as the folder itself.
    if (std::strchr(folder.text(), '.') != nullptr)
        folder = cutComponents(folder, kConfigDepth);
    if (folder.length() == 0)
        return SoString();
    SoString path(folder);
    path << TressilTalkUtils::getFolderSeparator() << record.mExecutableBasename;
    if (record.mExecutableExtension.length() > 0)
        path << '.' << record.mExecutableExtension;
    else if (record.mIsShellTool)
        path << ".term";
    else
        path << ".app";
    return path;
}

bool XRDInitLists::onAppInfo(XRDWrapper&, TRConnectorAppInfo& record)
{
    if (record.mSpecifier.length() == 0)
        return true;
    if (record.mWindowClassName.length() == 0)
        record.mWindowClassName = TressilTalk::Specifier(record.mSpecifier.text(), false).appName();
    if (record.mPath.length() == 0) {
        if (const XRDPayloadJoin* join = findJoin(record.mSpecifier))
            record.mPath = pathFromJoin(*join, record);
    }
    if (record.mPath.length() > 0 || record.mRedirectTo.length() > 0)
        mApplications.append(new TRConnectorAppInfo(record));
    return true;
}

bool XRDInitLists::onGroupInfo(XRDWrapper&, const SoString&, const SoString& group)
{
    mGroups.append(new SoString(group));
    return true;
}

void XRDInitLists::onEnd(XRDWrapper&)
{
    // Runs after the last record was appended, so redirects are resolved against the complete
    // list.
    mApplications.resolveRedirectTo();
}

bool XRDInitLists::onError(XRDWrapper&, const SoString&, const SoString&)
{
    mApplications.clear();
    return false;
}

}  // namespace VlObjects
