// The registry's configuration text, import from another registry, and comparison.
#include "TressilTalkConnector.h"

#include "ObjectLock.h"
#include "ObjectPairLock.h"
#include "TressilTalkNumbers.h"
#include "TressilTalkSpecifier.h"
#include "TressilTalkSuiteApplications.h"
#include "TressilTalkXmlText.h"

#include <cstdio>

namespace VlObjects {

namespace {

// Chooses the group branch in getConnectorConfig, and is also appended to the application prefix
// to form that section's code. A name equal to it never reaches the record lookup.
const char* const kGroupsName = "groups";

// Key and value must arrive unescaped, since both are escaped here. The key is escaped with true
// because it ends up inside a quoted attribute, the value with false because it is element text.
SoString makeTag(const SoString& key, const SoString& value)
{
    SoString line("\t\t<Data key=\"");
    line << TressilTalkUtils::xmlEscaped(key, true) << "\">" << TressilTalkUtils::xmlEscaped(value, false)
         << "</Data>\n";
    return line;
}

// Pads to at least three digits: index 0 gives the prefix plus "000", 12 gives "012". From 1000 on
// the number just grows longer, so the keys sort as text only up to 999. The buffer holds any
// 64-bit long, which needs at most 20 characters and the terminator.
SoString groupKey(const SoString& prefix, long index)
{
    char digits[32];
    std::snprintf(digits, sizeof digits, "%03ld", index);
    SoString key(prefix);
    key << digits;
    return key;
}

// Leaves the element open. Each branch of getConnectorConfig that returns text appends the
// matching end itself.
void openOther(SoString& out, const SoString& code)
{
    out << "\t<Other quenforCode=\"" << TressilTalkUtils::xmlEscaped(code, true) << "\">\n";
}

bool hasEntry(const SoVector<SoString>& entries, const SoString& entry)
{
    for (long i = 0; i < entries.count(); ++i)
        if (entries.at(i)->compare(entry.text()) == 0)
            return true;
    return false;
}

// Every entry of from is in to.
bool entriesFoundIn(const SoVector<SoString>* from, const SoVector<SoString>* to)
{
    if (from == nullptr)
        return true;
    // A null target fails only once there is an entry to look for, so an empty source still passes
    // against null.
    for (long i = 0; i < from->count(); ++i)
        if (to == nullptr || !hasEntry(*to, *from->at(i)))
            return false;
    return true;
}

// Every record of from is in to, equal to it.
bool recordsFoundIn(const TRConnectorAppInfoList* from, const TRConnectorAppInfoList* to)
{
    if (from == nullptr)
        return true;
    const long count = from->count();
    for (long i = 0; i < count; ++i) {
        // The lookup goes by specifier alone; the comparison of the whole record afterwards
        // catches one that is registered on both sides with different data.
        TRConnectorAppInfo record, found;
        if (!from->getItemAt(i, record))
            return false;
        if (to == nullptr || !to->find(record.mSpecifier, found, nullptr) || found != record)
            return false;
    }
    return true;
}

}  // namespace

// Although const, this may fill the caches, because getGroupsCache and getAppInfoList load on
// demand. The text is built up in a local string and dropped when a load or lookup fails, so a
// caller gets a whole document or an empty string, never a part.
SoString TressilTalkConnector::getConnectorConfig(const SoString& name) const
{
    if (name.length() == 0)
        return SoString();
    ObjectLock lock(this);
    SoString out("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Configuration>\n");
    if (name.compare(kGroupsName) == 0) {
        SoString code(mKeyNames[kAppSubdomainPrefixName]);
        code << kGroupsName;
        openOther(out, code);
        const SoVector<SoString>* groups = getGroupsCache();
        // Null means that no entries could be had and ends without text; a list that is merely
        // empty goes on to the default group below.
        if (groups == nullptr)
            return SoString();
        const SoString& keyPrefix = mKeyNames[kGroupKeyPrefixName];
        if (groups->count() > 0) {
            for (long i = 0; i < groups->count(); ++i)
                out << makeTag(groupKey(keyPrefix, i), getGroupSubdomainName(*groups->at(i)));
        } else {
            // With no group entries stored, the suite's default group is written instead. No
            // separator is inserted between group and member, so any that is needed must come from
            // the constants.
            for (long i = 0; i < kDefaultSuiteGroupMemberCount; ++i) {
                SoString value(mKeyNames[kGroupSubdomainPrefixName]);
                value << kDefaultSuiteGroup << kDefaultSuiteGroupMembers[i];
                out << makeTag(groupKey(keyPrefix, i), value);
            }
        }
        out << "\t</Other>\n</Configuration>\n";
        return out;
    }

    const TRConnectorAppInfoList* list = getAppInfoList();
    TRConnectorAppInfo record;
    if (list == nullptr || !list->find(name, record, nullptr))
        return SoString();
    // From here on the record's own specifier is used, not the name asked for, so code and GUID
    // agree with what is registered.
    const SoString code = getAppSubdomainName(record.mSpecifier);
    // The payload's code and the one in the following element must be the same, hence the shared
    // variable. This key is a fixed constant with no entry in KeyName, unlike the keys taken from
    // mKeyNames.
    out << "\t<Payload>\n" << makeTag(SoString(kTressilTalkCodeKey), code) << "\t</Payload>\n\n";
    openOther(out, code);
    out << makeTag(mKeyNames[kGuidKeyName], record.mSpecifier);

    // Refers to the text instead of copying it, so the record must outlive the arrays built from
    // this type; here both are locals of the same call.
    struct OptionalText {
        KeyName key;
        const SoString& value;
    };
    const OptionalText identity[] = {
        {kWinClassNameKeyName, record.mWindowClassName},
        {kBundleIdentifierKeyName, record.mBundleIdentifier},
        {kDisplayNameKeyName, record.mDisplayName},
    };
    for (const OptionalText& text : identity)
        if (text.value.length() > 0)
            out << makeTag(mKeyNames[text.key], text.value);
    // Version 1.0 is expressed by leaving the entry out.
    if (record.mTressilTalkVersion != 1.0)
        out << makeTag(mKeyNames[kTressilTalkVersionKeyName], TressilTalkUtils::numberText(record.mTressilTalkVersion));

    // Flags are written only where they differ from their defaults.
    struct Flag {
        KeyName key;
        bool value;
        // The one value that gets written, which is the opposite of the default.
        bool written;
    };
    // A shell tool yields "true" and any other application no entry. Message authentication works
    // the other way round: only false is written, and true is left out. A new flag needs the
    // opposite of its default in the last column.
    const Flag flags[] = {
        {kAllowMultipleInstancesKeyName, record.mAllowMultipleInstances, true},
        {kIsShellToolKeyName, record.mIsShellTool, true},
        {kMessageAuthenticationKeyName, record.mMessageAuthentication, false},
        {kMessageDigestKeyName, record.mMessageDigest, false},
        {kSupportsVdbgKeyName, record.mSupportsVDBG, true},
    };
    for (const Flag& flag : flags)
        if (flag.value == flag.written)
            out << makeTag(mKeyNames[flag.key], SoString(flag.written ? "true" : "false"));

    // The extension is written only together with a basename; on its own it is left out.
    if (record.mExecutableBasename.length() > 0) {
        out << makeTag(mKeyNames[kExecutableBasenameKeyName], record.mExecutableBasename);
        if (record.mExecutableExtension.length() > 0)
            out << makeTag(mKeyNames[kExecutableExtensionKeyName], record.mExecutableExtension);
    }
    // "none" is what getOMVDictionary answers for a record without a dictionary, so it is treated
    // like an empty text.
    if (record.mOMVDictionary.length() > 0 && record.mOMVDictionary.compare("none") != 0)
        out << makeTag(mKeyNames[kOMVDictionaryKeyName], record.mOMVDictionary);
    const OptionalText locations[] = {
        {kDeveloperInstallPathKeyName, record.mDeveloperInstallPath},
        {kRedirectToKeyName, record.mRedirectTo},
    };
    for (const OptionalText& text : locations)
        if (text.value.length() > 0)
            out << makeTag(mKeyNames[text.key], text.value);
    out << "\t</Other>\n</Configuration>\n";
    return out;
}

// A failed registration or group entry does not stop the import: the rest is still tried, what was
// stored stays stored, and the result is false.
bool TressilTalkConnector::importFrom(TressilTalkConnector& other)
{
    // Both at once, in one order for every pair: imports in opposite directions may run together.
    ObjectPairLock lock(*this, other);
    // A registry of the same name is refused before anything is changed, which also covers
    // importing from itself.
    if (getAppInfoList() == nullptr || getName().compare(other.getName().text()) == 0)
        return false;
    const TRConnectorAppInfoList* records = other.getAppInfoList();
    if (records == nullptr)
        return false;
    bool complete = true;
    const long count = records->count();
    for (long i = 0; i < count; ++i) {
        // doRegisterApplication takes a record it may change, so it is given a copy and the other
        // registry's list stays as it is.
        TRConnectorAppInfo copy;
        if (!records->getItemAt(i, copy))
            continue;
        // A record that skipImport rejects is left out on purpose and does not make the import
        // incomplete.
        if (!skipImport(copy) && !doRegisterApplication(copy))
            complete = false;
    }
    const SoVector<SoString>* groups = other.getGroupsCache();
    for (long i = 0; groups != nullptr && i < groups->count(); ++i) {
        SoString group, groupVersion, member;
        if (!parseEntry(*groups->at(i), group, groupVersion, member)) {
            complete = false;
            continue;
        }
        // An empty group version is passed as null, not as an empty text: version "5.0" arrives as
        // a pointer to it, "" as null. removeAll follows the same rule, so both address the same
        // membership.
        if (!addToGroup(TressilTalk::Specifier(member.text(), false), group,
                groupVersion.length() > 0 ? &groupVersion : nullptr))
            complete = false;
    }
    return complete;
}

bool TressilTalkConnector::removeAll()
{
    ObjectLock lock(this);
    const TRConnectorAppInfoList* records = getAppInfoList();
    if (records == nullptr)
        return false;
    bool complete = true;
    // Runs from the end so that removing a record from the list does not shift those still to be
    // visited: with three records the order is 2, 1, 0.
    for (long i = records->count() - 1; i >= 0; --i) {
        TRConnectorAppInfo record;
        if (records->getItemAt(i, record)
            && !unregisterApplication(TressilTalk::Specifier(record.mSpecifier.text(), false), &record.mDisplayName))
            complete = false;
    }
    // The entries are copied first: a backend may reload the cache while it removes.
    SoVector<SoString> entries;
    const SoVector<SoString>* groups = getGroupsCache();
    // The vector holds pointers, so these copies belong to this function. There is no return
    // between here and the loop that deletes them; a new one would leak them.
    for (long i = 0; groups != nullptr && i < groups->count(); ++i)
        entries.append(new SoString(*groups->at(i)));
    for (long i = 0; i < entries.count(); ++i) {
        SoString group, groupVersion, member;
        if (!parseEntry(*entries.at(i), group, groupVersion, member)
            || !removeFromGroup(TressilTalk::Specifier(member.text(), false), group,
                groupVersion.length() > 0 ? &groupVersion : nullptr))
            complete = false;
    }
    while (entries.count() > 0)
        delete entries.removeAt(entries.count() - 1);
    // Drops whatever is still cached, so the next query shows what the backend really holds after
    // the removals.
    clearCache();
    return complete;
}

// Does more than refresh the cache: removeAll first unregisters the stored records and
// memberships, then the list is loaded anew. Its result is not looked at; only the new load
// decides whether to go on. The lock is taken again inside removeAll, so it has to be reentrant.
bool TressilTalkConnector::updateCache(bool withRunningApps)
{
    ObjectLock lock(this);
    removeAll();
    if (getAppInfoList() == nullptr)
        return false;
    return withRunningApps ? registerRunningApps() : isGood();
}

// Compares the caches as they stand and loads nothing, so the answer depends on which queries ran
// before.
bool TressilTalkConnector::isEqual(const TressilTalkConnector& other) const
{
    if (!other.mGood || !sameKeyNamesAs(other))
        return false;
    // A loaded cache differs from an unloaded one even when the loaded one is empty.
    if ((mApplications == nullptr) != (other.mApplications == nullptr)
        || (mGroups == nullptr) != (other.mGroups == nullptr))
        return false;
    const long groupCount = mGroups != nullptr ? mGroups->count() : 0;
    const long otherGroupCount = other.mGroups != nullptr ? other.mGroups->count() : 0;
    const long recordCount = mApplications != nullptr ? mApplications->count() : 0;
    const long otherRecordCount = other.mApplications != nullptr ? other.mApplications->count() : 0;
    if (groupCount != otherGroupCount || recordCount != otherRecordCount)
        return false;
    // With equal counts one direction is enough, provided that neither side lists an entry twice.
    return entriesFoundIn(mGroups, other.mGroups) && recordsFoundIn(mApplications, other.mApplications);
}

bool TressilTalkConnector::validate(const TressilTalkConnector& other) const
{
    if (!other.mGood || !sameKeyNamesAs(other))
        return false;
    if ((mApplications == nullptr) != (other.mApplications == nullptr)
        || (mGroups == nullptr) != (other.mGroups == nullptr))
        return false;
    const long groupCount = mGroups != nullptr ? mGroups->count() : 0;
    const long otherGroupCount = other.mGroups != nullptr ? other.mGroups->count() : 0;
    // The longer list is looked up in the shorter one. With three entries against two, all three
    // must be among the two, so a longer list passes only when its surplus repeats entries. Two
    // null lists pass as well.
    const bool groupsFound = groupCount >= otherGroupCount ? entriesFoundIn(mGroups, other.mGroups)
                                                           : entriesFoundIn(other.mGroups, mGroups);
    const long recordCount = mApplications != nullptr ? mApplications->count() : 0;
    const long otherRecordCount = other.mApplications != nullptr ? other.mApplications->count() : 0;
    // The direction is chosen again for the records, so it may be the reverse of the one used for
    // the groups.
    const bool recordsFound = recordCount >= otherRecordCount ? recordsFoundIn(mApplications, other.mApplications)
                                                              : recordsFoundIn(other.mApplications, mApplications);
    return groupsFound && recordsFound;
}

}  // namespace VlObjects
