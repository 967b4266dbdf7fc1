/*
 * Walks the subdomains of one installer database domain and builds an application record from the
 * keys of each subdomain under the application prefix. The run method drives the hooks in a fixed
 * order: start, then for each such subdomain its start, its keys and its end, and last the overall
 * end. Keys fill the record through a table of names, while keys of the group subdomain are
 * reported as group entries instead. A finished record is handed to the subclass only if it has a
 * specifier, from a key or from the subdomain's own name.
 */
#include "XRDIterator.h"

#include "InstallLayout.h"
#include "TressilTalkConnector.h"
#include "TressilTalkNumbers.h"
#include "XRDWrapper.h"

#include <cstring>

namespace VlObjects {

namespace {

const char* const kProductCodeKey = "ProductCode";
const char* const kHttpsScheme = "https://";
const int kNothingFound = 8;

// A text shorter than the prefix fails, because the comparison stops at its terminator; an empty
// prefix matches every text.
bool beginsWith(const SoString& text, const SoString& prefix)
{
    return std::strncmp(text.text(), prefix.text(), static_cast<std::size_t>(prefix.length())) == 0;
}

// Expects lowered text: upper case letters are refused, as are ":" and "@", which would introduce
// a port or a user name.
bool isHostCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

}  // namespace

XRDIterator::XRDIterator() : mLedgTimestamp(0), mXrdTimestamp(0)
{
    // The order must follow the KeyText enumeration, which indexes the copied texts. An entry out
    // of place would silently send values to the wrong field.
    static const char* const kTexts[kKeyTextCount] = {
        TressilTalkConnector::kAppSubdomainPrefix,
        TressilTalkConnector::kGroupKeyPrefix,
        TressilTalkConnector::kGroupSubdomainPrefix,
        TressilTalkConnector::kGuidKey,
        TressilTalkConnector::kLocationKey,
        TressilTalkConnector::kWinClassNameKey,
        TressilTalkConnector::kDisplayNameKey,
        TressilTalkConnector::kBundleIdentifierKey,
        TressilTalkConnector::kTressilTalkVersionKey,
        TressilTalkConnector::kAllowMultipleInstancesKey,
        TressilTalkConnector::kIsShellToolKey,
        TressilTalkConnector::kMessageAuthenticationKey,
        TressilTalkConnector::kMessageDigestKey,
        TressilTalkConnector::kSupportsVdbgKey,
        TressilTalkConnector::kExecutableBasenameKey,
        TressilTalkConnector::kExecutableExtensionKey,
        TressilTalkConnector::kOMVDictionaryKey,
        TressilTalkConnector::kDeveloperInstallPathKey,
        TressilTalkConnector::kRedirectToKey,
    };
    for (int i = 0; i < kKeyTextCount; ++i)
        mKeyTexts[i].assign(kTexts[i]);
    // An empty suffix makes isTrustedWebLocation refuse every location.
    mTrustedDomainSuffix.assign(vnos::InstallLayout::path(vnos::InstallLayout::kTrustedWebDomainSuffix).c_str());
}

XRDIterator::~XRDIterator() {}

bool XRDIterator::run(XRDWrapper& wrapper)
{
    // Runs before the library check so that a subclass can clear its results even when the walk
    // cannot take place.
    onStart(wrapper);
    if (!wrapper.isGood())
        return false;
    // Both stamps are read before the walk, so a change made while it runs leaves them older than
    // the database and can be noticed later.
    wrapper.ledgGetLastModTime(mLedgTimestamp);
    wrapper.xrdGetLastModTime(mXrdTimestamp);

    XRDTextList subdomains;
    const int listed = wrapper.xrdGetDomainDataSubdomains(wrapper.getDomain(), subdomains);
    // An empty database counts as success, but the walk ends here and onEnd is not called.
    if (listed != 0)
        return listed == kNothingFound;
    for (long i = 0; i < subdomains.count(); ++i) {
        const SoString& subdomain = *subdomains.at(i);
        XRDTextList keys;
        if (wrapper.xrdGetDomainDataKeys(wrapper.getDomain(), subdomain, keys) != 0)
            return false;
        if (!beginsWith(subdomain, keyText(kAppPrefix)))
            continue;
        // A fresh record for each subdomain keeps fields from carrying over to the next
        // application.
        TRConnectorAppInfo record;
        onStartSubDomain(wrapper, subdomain, record);
        for (long k = 0; k < keys.count(); ++k)
            onKey(wrapper, subdomain, *keys.at(k), record);
        onEndSubDomain(wrapper, subdomain, record);
    }
    onEnd(wrapper);
    return true;
}

void XRDIterator::onStart(XRDWrapper&) {}

void XRDIterator::onEnd(XRDWrapper&) {}

bool XRDIterator::onStartSubDomain(XRDWrapper&, const SoString&, TRConnectorAppInfo&)
{
    return true;
}

bool XRDIterator::onError(XRDWrapper&, const SoString&, const SoString&)
{
    return false;
}

// Only the group prefix without its closing "/" is the group subdomain.
bool XRDIterator::isGroupSubdomain(const SoString& subdomain) const
{
    // With a group prefix of "P/", subdomain "P" becomes "P/" and matches, while "P/x" is cut to
    // "P/", becomes "P//" and does not.
    SoString cut(subdomain);
    cut.shrink(keyText(kGroupPrefix).length());
    cut << '/';
    return cut.compare(keyText(kGroupPrefix).text()) == 0;
}

bool XRDIterator::onKey(XRDWrapper& wrapper, const SoString& subdomain, const SoString& key, TRConnectorAppInfo& record)
{
    if (!beginsWith(subdomain, keyText(kAppPrefix)))
        return true;
    const bool groups = isGroupSubdomain(subdomain);
    if (groups && !beginsWith(key, keyText(kGroupKeyPrefix)))
        return true;

    SoString value;
    const bool read = wrapper.xrdGetDomainData(wrapper.getDomain(), subdomain, key, value) == 0;
    if (groups) {
        if (!read)
            return onError(wrapper, subdomain, key);
        // A value no longer than the prefix has no group name after it and is passed over without
        // an error. With the prefix "P/", the value "P/Main" is reported as "main".
        if (value.length() <= keyText(kGroupPrefix).length())
            return true;
        const SoString group = SoString(value.text() + keyText(kGroupPrefix).length()).lowercase();
        return onGroupInfo(wrapper, key, group);
    }

    // Either key can supply the specifier; if a subdomain has both, the one read last stays. It is
    // kept in lower case.
    const bool specifierKey = key.compare(keyText(kSpecifierKey).text()) == 0 || key.compare(kProductCodeKey) == 0;
    if (specifierKey) {
        if (read)
            record.mSpecifier = value;
        record.mSpecifier = record.mSpecifier.lowercase();
    }
    if (!read)
        return onError(wrapper, subdomain, key);
    if (!specifierKey)
        storeField(key, value, record);
    return true;
}

bool XRDIterator::storeField(const SoString& key, const SoString& value, TRConnectorAppInfo& record) const
{
    struct TextField {
        KeyText key;
        SoString TRConnectorAppInfo::*field;
    };
    static const TextField kTextFields[] = {
        {kPathKey, &TRConnectorAppInfo::mPath},
        {kWindowClassNameKey, &TRConnectorAppInfo::mWindowClassName},
        {kDisplayNameKey, &TRConnectorAppInfo::mDisplayName},
        {kBundleIdentifierKey, &TRConnectorAppInfo::mBundleIdentifier},
        {kExecutableBasenameKey, &TRConnectorAppInfo::mExecutableBasename},
        {kExecutableExtensionKey, &TRConnectorAppInfo::mExecutableExtension},
        {kOMVDictionaryKey, &TRConnectorAppInfo::mOMVDictionary},
        {kDeveloperInstallPathKey, &TRConnectorAppInfo::mDeveloperInstallPath},
        {kRedirectToKey, &TRConnectorAppInfo::mRedirectTo},
    };
    struct FlagField {
        KeyText key;
        bool TRConnectorAppInfo::*field;
    };
    static const FlagField kFlagFields[] = {
        {kAllowMultipleInstancesKey, &TRConnectorAppInfo::mAllowMultipleInstances},
        {kIsShellToolKey, &TRConnectorAppInfo::mIsShellTool},
        {kMessageAuthenticationKey, &TRConnectorAppInfo::mMessageAuthentication},
        {kMessageDigestKey, &TRConnectorAppInfo::mMessageDigest},
        {kSupportsVdbgKey, &TRConnectorAppInfo::mSupportsVDBG},
    };

    if (key.compare(keyText(kTressilTalkVersionKey).text()) == 0) {
        record.mTressilTalkVersion = TressilTalkUtils::leadingNumber(value);
        return true;
    }
    for (const FlagField& flag : kFlagFields) {
        if (key.compare(keyText(flag.key).text()) == 0) {
            // Only the exact text "true" sets a flag; "True" or "1" clears it.
            record.*flag.field = value.compare("true") == 0;
            return true;
        }
    }
    for (const TextField& text : kTextFields) {
        if (key.compare(keyText(text.key).text()) != 0)
            continue;
        record.*text.field = value;
        // An executable given as a web location doubles as the path if its host passes the check.
        // A location key read earlier with a value prevents this, and one read later overwrites
        // it, so the order of the keys does not matter when both have values.
        if (text.key == kExecutableBasenameKey && record.mPath.length() == 0
            && isTrustedWebLocation(value, mTrustedDomainSuffix))
            record.mPath = value;
        return true;
    }
    return false;
}

bool XRDIterator::isTrustedWebLocation(const SoString& location, const SoString& trustedSuffix)
{
    const std::size_t schemeLength = std::strlen(kHttpsScheme);
    if (std::strncmp(location.text(), kHttpsScheme, schemeLength) != 0 || trustedSuffix.length() == 0)
        return false;
    SoString suffix;
    // The leading dot makes the match start at a label boundary. Suffix "x.test" becomes
    // ".x.test", 7 characters long: host "a.x.test" passes, while "x.test" is too short and
    // "aax.test" ends differently.
    if (trustedSuffix.text()[0] != '.')
        suffix << '.';
    suffix << trustedSuffix.lowercase();

    // The host runs to the first character that ends an authority; user names, ports and
    // anything else but a plain host name make the location untrusted.
    const char* host = location.text() + schemeLength;
    // Browsers treat a backslash like a slash in such locations, so it ends the host too.
    const std::size_t hostLength = std::strcspn(host, "/?#\\");
    const SoString name = SoString(host, static_cast<long>(hostLength)).lowercase();
    for (const char* c = name.text(); *c != '\0'; ++c)
        if (!isHostCharacter(*c))
            return false;
    const long nameLength = name.length();
    const long suffixLength = suffix.length();
    // The length test comes first because it keeps both offsets below from going negative, also
    // for an empty host. The last test refuses an empty label, as in "a..x.test".
    return nameLength > suffixLength && std::strcmp(name.text() + nameLength - suffixLength, suffix.text()) == 0
        && name.text()[nameLength - suffixLength - 1] != '.';
}

bool XRDIterator::onEndSubDomain(XRDWrapper& wrapper, const SoString& subdomain, TRConnectorAppInfo& record)
{
    // Wider than isGroupSubdomain: with the prefix "P/", both "P" and "P/x" match here, so
    // subdomains below the group prefix yield no application record either.
    SoString withSeparator(subdomain);
    withSeparator << '/';
    withSeparator.shrink(keyText(kGroupPrefix).length());
    if (withSeparator.compare(keyText(kGroupPrefix).text()) == 0)
        return true;
    // Without a specifier key the rest of the subdomain name serves as one, but only if at least
    // two characters follow the prefix. Otherwise the record is dropped below.
    if (record.mSpecifier.length() == 0 && subdomain.length() > keyText(kAppPrefix).length() + 1)
        record.mSpecifier = SoString(subdomain.text() + keyText(kAppPrefix).length()).lowercase();
    if (record.mSpecifier.length() == 0)
        return true;
    return onAppInfo(wrapper, record);
}

}  // namespace VlObjects
