// Suite groups: which group lists an application, which member a name means, and which
// version of a target belongs with the sender's version of the suite.
#include "TressilTalkConnector.h"

#include "ObjectLock.h"
#include "TressilTalkConstants.h"
#include "TressilTalkNumbers.h"
#include "TressilTalkSpecifier.h"
#include "TressilTalkText.h"

#include <cstring>

namespace VlObjects {

namespace {

const char* const kWildcard = ".*";
const char* const kUnversioned = TressilTalkData::kOldestVersion;

// At least one character must stand before ".*", so a bare ".*" does not count as a wildcard.
bool endsInWildcard(const SoString& text)
{
    return text.length() >= 3 && std::strcmp(text.text() + text.length() - 2, kWildcard) == 0;
}

// The text before the first ".", or empty when there is none or the text starts with one.
SoString majorPart(const SoString& version)
{
    const char* dot = std::strchr(version.text(), '.');
    if (dot == nullptr || dot == version.text())
        return SoString();
    return SoString(version.text(), dot - version.text());
}

bool hasGroupEntries(const SoVector<SoString>* groups)
{
    return groups != nullptr && groups->count() > 0;
}

// member (or fallback) as an installed application. A version ending in ".*" means the
// running application of that major version, else its highest registered minor version.
TressilTalk::Specifier resolveSpecifier(
    const TressilTalkConnector& connector, const SoString& fallback, const SoString& member)
{
    const SoString& text = member.length() > 0 ? member : fallback;
    TressilTalk::Specifier candidate(text.text(), false);
    const SoString version = candidate.version();
    if (!endsInWildcard(version)) {
        // A wildcard is never fixed up first: that would pick the x.0 release even
        // when a later minor version is the one installed or running.
        candidate.fixUp(false);
        if (candidate.isInstalled())
            return candidate;
        return TressilTalk::Specifier("", false);
    }
    // For "19.*" this builds "-19.99". setVersion reads a negative number as a ceiling, so with
    // 18.0, 19.0 and 19.2 registered it picks 19.2.
    SoString highest("-");
    highest << SoString(version.text(), version.length() - 2) << ".99";
    if (!candidate.setVersion(highest))
        return TressilTalk::Specifier("", false);
    // The major comes from the version just chosen, so "19.2" gives "19". A version without a dot
    // gives an empty major, and the candidate is then returned without looking for running
    // entries.
    const SoString major = majorPart(candidate.version());
    if (major.length() == 0)
        return candidate;
    const int count = connector.getNumberOfRegisteredApplications();
    for (int i = 0; i < count; ++i) {
        const TressilTalk::Specifier entry(connector.getApplicationSpecifier(i).text(), false);
        // The candidate itself is passed over here. It stays the answer unless another registered
        // entry of the same application and major version is running, and the first such entry in
        // registry order wins.
        if (!TressilTalkData::sameText(entry.appName(), candidate.appName())
            || TressilTalkData::sameText(entry, candidate))
            continue;
        if (TressilTalkData::sameText(majorPart(entry.version()), major) && entry.isRunning()) {
            candidate = entry;
            break;
        }
    }
    return candidate;
}

}  // namespace

// Splits at the first and the last slash: "qs/3/kod-19.0" gives group "qs", version "3" and member
// "kod-19.0". With fewer than two slashes it returns false and all outputs are empty, so callers
// that reuse their strings in a loop see nothing left from the entry before.
bool TressilTalkConnector::parseEntry(const SoString& entry, SoString& group, SoString& groupVersion, SoString& member)
{
    group.assign("");
    groupVersion.assign("");
    member.assign("");
    const char* text = entry.text();
    const char* first = std::strchr(text, '/');
    const char* last = std::strrchr(text, '/');
    if (first == nullptr || first == last)
        return false;
    group.assign(text, first - text);
    groupVersion.assign(first + 1, last - first - 1);
    member.assign(last + 1);
    return true;
}

// Compares each entry with an "app-version" key and returns the group with the highest version
// number, or empty when nothing matches. If groupVersion is given it receives that entry's
// version; it is emptied first so that a failed search leaves no old value behind.
SoString TressilTalkConnector::findGroupForSpecifier(const SoString& specifier, SoString* groupVersion)
{
    if (groupVersion != nullptr && groupVersion->length() > 0)
        groupVersion->assign("");
    SoString result;
    ObjectLock lock(this);
    const SoVector<SoString>* groups = getGroupsCache();
    if (!hasGroupEntries(groups))
        return result;
    const TressilTalk::Specifier candidate(specifier.text(), true);
    if (candidate.length() == 0)
        return result;
    SoString key(candidate.appName());
    const SoString version = candidate.version();
    // Only name and version enter the key, so locale, instance and suffix play no part in the
    // match. A specifier without a version is looked up as the oldest one.
    key << '-' << (version.length() > 0 ? version : SoString(kUnversioned));
    // This points into the key's own buffer, so key must not be changed while the loop below uses
    // it.
    const char* keyDot = std::strrchr(key.text(), '.');

    double best = 0.0;
    SoString group, entryVersion, member;
    for (long i = groups->count() - 1; i >= 0; --i) {
        if (!parseEntry(*groups->at(i), group, entryVersion, member))
            continue;
        // A wildcard member borrows the key's minor version. With key "kod-19.2", "kod-19.*"
        // becomes "kod-19.2" and matches, while "kod-18.*" becomes "kod-18.2" and does not.
        if (endsInWildcard(member) && keyDot != nullptr) {
            member.shrink(member.length() - 2);
            member << keyDot;
        }
        const double value = TressilTalkUtils::leadingNumber(entryVersion);
        // best starts at 0 and the comparison is strict, so a group version of zero or below is
        // not taken, and among equal versions the entry nearest the end of the list stays.
        if (TressilTalkData::sameText(member, key) && value > best) {
            best = value;
            result = group;
            if (groupVersion != nullptr)
                *groupVersion = entryVersion;
        }
    }
    return result;
}

// The entry nearest the end that names the application under this group and version decides alone.
// If there is none, or its member is neither a wildcard nor installed, the plain application name
// is resolved instead.
SoString TressilTalkConnector::findSpecifierInGroup(
    const SoString& appName, const SoString& group, const SoString& groupVersion)
{
    ObjectLock lock(this);
    const SoVector<SoString>* groups = getGroupsCache();
    if (!hasGroupEntries(groups))
        return resolveSpecifier(*this, appName, SoString());
    SoString taken;
    SoString entryGroup, entryVersion, member;
    for (long i = groups->count() - 1; i >= 0; --i) {
        if (!parseEntry(*groups->at(i), entryGroup, entryVersion, member))
            continue;
        if (!TressilTalkData::sameText(entryGroup, group) || !TressilTalkData::sameText(entryVersion, groupVersion)
            || !TressilTalkData::sameText(TressilTalk::Specifier(member.text(), false).appName(), appName))
            continue;
        if (endsInWildcard(member) || TressilTalk::Specifier(member.text(), true).isInstalled())
            taken = member;
        break;
    }
    return resolveSpecifier(*this, appName, taken);
}

// Searches from the end for a group version that lists both the target and a sender member no
// newer than the sender. Take 2 with a-18.0 and b-18.0, then 3 with a-19.0 and b-19.0: sender
// a-18.0 asking for b passes over version 3, because a-19.0 is too new, and gets b-18.0.
SoString TressilTalkConnector::findPreferredApp(const SoString& sender, const SoString& target, const SoString& group)
{
    ObjectLock lock(this);
    const SoVector<SoString>* groups = getGroupsCache();
    if (!hasGroupEntries(groups))
        return resolveSpecifier(*this, target, SoString());
    const TressilTalk::Specifier senderSpec(sender.text(), false);
    const TressilTalk::Specifier targetSpec(target.text(), false);
    if (senderSpec.length() == 0 || targetSpec.length() == 0)
        return resolveSpecifier(*this, target, SoString());
    const SoString senderName = senderSpec.appName();
    const double senderVersion = TressilTalkUtils::leadingNumber(senderSpec.version());
    const SoString targetName = targetSpec.appName();

    // Sections of one group version, met from the end of the list.
    SoString section, sectionTarget, sectionSender, firstTarget;
    SoString entryGroup, entryVersion, member;
    for (long i = groups->count() - 1; i >= 0; --i) {
        if (!parseEntry(*groups->at(i), entryGroup, entryVersion, member)
            || !TressilTalkData::sameText(entryGroup, group))
            continue;
        // A change of version text forgets both remembered members, so a sender and a target from
        // different group versions are not paired. This relies on the entries of one group version
        // following each other in the list.
        if (!TressilTalkData::sameText(entryVersion, section)) {
            section = entryVersion;
            sectionTarget.assign("");
            sectionSender.assign("");
        }
        const TressilTalk::Specifier m(member.text(), false);
        const double memberVersion = TressilTalkUtils::leadingNumber(m.version());
        // A sender whose version reads as 0 accepts any of its own members, whatever their
        // version.
        if (TressilTalkData::sameText(m.appName(), senderName)
            && (senderVersion == 0.0 || (memberVersion >= 0.0 && memberVersion <= senderVersion))) {
            // Sender and target may be met in either order. Here the target came first; the test
            // on sectionSender below handles the other order.
            if (sectionTarget.length() > 0)
                return resolveSpecifier(*this, target, sectionTarget);
            sectionSender = m;
        }
        if (TressilTalkData::sameText(m.appName(), targetName)) {
            if (sectionSender.length() > 0)
                return resolveSpecifier(*this, target, m);
            if (sectionTarget.length() == 0) {
                sectionTarget = m;
                if (firstTarget.length() == 0)
                    firstTarget = m;
            }
        }
    }
    // No group version held a fitting pair, so the target member nearest the end of the list is
    // used, or the target as given when the group does not list it.
    return resolveSpecifier(*this, target, firstTarget.length() > 0 ? firstTarget : SoString(targetSpec));
}

}  // namespace VlObjects
