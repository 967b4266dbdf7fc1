/*
 * Resolves, lists and names peer applications for scripts. The listing cuts the registered
 * specifiers into name, version and rest, filters them by the requested version and locale, and
 * puts the wanted parts together again without duplicates. Resolving works on Specifier objects
 * instead and asks whether the outcome is installed. The work is done on UTF-8 text, which is
 * converted to script strings at the end.
 */
#include "TressilTalkTargets.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "TressilTalk.h"
#include "TressilTalkPlatformUtils.h"
#include "TressilTalkScriptText.h"
#include "TressilTalkSpecifier.h"

namespace VlObjects {
namespace TressilTalkTargets {

using namespace VlCore;

namespace {

struct Cut {
    std::string name, version, rest;
};

// name-version-rest: the name before the first '-', the version up to the second, the rest after it.
Cut cut(std::string const& text)
{
    // "tool-2.0-de-x" gives name "tool", version "2.0" and rest "de-x", since later dashes stay in
    // the rest. Without a dash the whole text is the name.
    Cut c;
    auto const first = text.find('-');
    c.name = text.substr(0, first);
    if (first == std::string::npos)
        return c;
    auto const second = text.find('-', first + 1);
    c.version = text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (second != std::string::npos)
        c.rest = text.substr(second + 1);
    return c;
}

double numberOf(std::string const& text)
{
    // strtod reads the leading number and ignores what follows: "2.5.1" reads as 2.5, and text
    // without a leading number reads as 0.
    return std::strtod(text.c_str(), nullptr);
}

std::string utf8(Variant const& value)
{
    return value.getString().encode(Encoder::find("UTF-8"));
}
SoString so(std::string const& text)
{
    return SoString(text.c_str(), long(text.size()));
}

std::string compose(Cut const& c, bool withVersion, bool withRest)
{
    // An empty version still gets its dash, so name "tool" with rest "de" becomes "tool--de", and
    // cut finds the rest in its place again.
    std::string text = c.name;
    if (withVersion)
        text += "-" + c.version;
    if (withRest && !c.rest.empty())
        text += "-" + c.rest;
    return text;
}

void addTarget(std::vector<std::string>& list, Cut const& c, bool withVersion, bool withRest)
{
    std::string const text = compose(c, withVersion, withRest);
    for (auto const& t : list)
        if (t == text)
            return;
    list.push_back(text);
}

// Keeps one entry per name (and rest) with the highest version; a version reading 0 stays.
void addHighVersion(std::vector<std::string>& list, Cut const& c, bool withRest)
{
    // With "tool-2.0" in the list, version 1.0 changes nothing, while 3.0 removes the entry and
    // appends "tool-3.0" at the end.
    double const value = numberOf(c.version);
    for (auto it = list.begin(); it != list.end(); ++it) {
        Cut const old = cut(*it);
        if (old.name != c.name || (withRest && old.rest != c.rest))
            continue;
        double const oldValue = numberOf(old.version);
        if (oldValue == 0 || oldValue >= value)
            return;
        // Erasing invalidates the iterator, so the loop has to end here. Nothing is missed,
        // because the list holds at most one matching entry.
        list.erase(it);
        break;
    }
    list.push_back(compose(c, true, withRest));
}

}  // namespace

void getSpecifier(Array const& arguments, Variant& result)
{
    // Null is the answer for each early return below; a text replaces it only once an installed
    // specifier was found.
    result.setNull();
    TressilTalk::Specifier s1(utf8(arguments[0]).c_str(), true);
    TressilTalk::Specifier s2(s1.text(), false);

    Variant const& version = arguments[1];
    // A version that is missing or reads as 0 means no wish, and the version contained in the
    // first argument is kept.
    SoString v = version.isUndefined() || version.getDouble() == 0 ? s1.version() : so(utf8(version));
    if (v.compare(s2.version().text()) != 0 && !s2.setVersion(v))
        return;

    SoString l = arguments[2].isUndefined() ? SoString() : so(utf8(arguments[2]));
    if (l.length() == 0)
        l = s1.locale();
    // The locale is read back after setting it. If the specifier stored something other than what
    // was asked for, the request counts as failed.
    if (l.length() != 0 && l.compare(s2.locale().text()) != 0)
        if (!s2.setLocale(l) || s2.locale().compare(l.text()) != 0)
            return;

    if (!s2.isInstalled()) {
        // The current locale is tried only when no locale is known; one that was named is not
        // silently replaced by another.
        if (s2.locale().length() != 0)
            return;
        s2.setLocale(TressilTalkUtils::getCurrentLocale());
        if (!s2.isInstalled())
            return;
    }
    result.setString(ScriptText::toScript(s2));
}

void getTargets(Array const& arguments, Variant& result)
{
    enum VMode { kVUndefined, kVNull, kVAtLeastZero, kVUpTo };
    enum LMode { kLUndefined, kLNull, kLText };
    Variant const& version = arguments[0];
    Variant const& locale = arguments[1];
    VMode vmode = kVUndefined;
    double n = 0;
    if (version.isNull()) {
        vmode = kVNull;
    } else if (!version.isUndefined()) {
        // The sign selects the mode: 3 wants exactly version 3, -3 wants versions up to 3, and 0
        // accepts any version. A string without a leading number reads as 0 and so accepts any
        // version too.
        n = version.getType() == Variant::kString ? numberOf(utf8(version)) : version.getDouble();
        vmode = n < 0 ? kVUpTo : kVAtLeastZero;
        if (n < 0)
            n = -n;
    }
    LMode lmode = locale.isUndefined() ? kLUndefined : locale.isNull() ? kLNull : kLText;
    // Only the wanted locale is lower-cased. It is compared with the whole rest of a registered
    // specifier, taken as registered.
    std::string const wanted = lmode == kLText ? utf8(Variant(locale.getString().toLowerCase())) : std::string();

    std::vector<std::string> list;
    long const count = TressilTalk::getNumberOfRegisteredApplications();
    for (long i = 0; i < count; ++i) {
        Cut const c = cut(TressilTalk::getApplicationSpecifier(i).text());
        if (c.version.empty() && c.rest.empty())
            continue;
        double const value = numberOf(c.version);
        bool const versionFits = vmode == kVAtLeastZero ? (n == 0 || value == n) : vmode == kVUpTo ? value <= n : true;
        if (!versionFits || (lmode == kLText && c.rest != wanted))
            continue;
        // A numeric version keeps every fitting version. Otherwise only the highest one per name
        // is kept, or per name and rest once a locale was passed, even as null. With both
        // arguments undefined the plain names are listed.
        bool const numbered = vmode == kVAtLeastZero || vmode == kVUpTo;
        if (lmode == kLUndefined) {
            if (vmode == kVUndefined)
                addTarget(list, c, false, false);
            else if (vmode == kVNull)
                addHighVersion(list, c, false);
            else
                addTarget(list, c, true, false);
        } else if (numbered) {
            addTarget(list, c, true, true);
        } else {
            addHighVersion(list, c, true);
        }
    }

    Array out;
    // When nothing fits, the script gets an empty array, not null.
    for (auto const& text : list)
        out.push(Variant(ScriptText::toScript(so(text))));
    result.setArray(out);
}

void getDisplayName(Array const& arguments, Variant& result)
{
    result.setNull();
    Cut const c = cut(utf8(arguments[0]));
    // The text "undefined" is treated like an empty name, so it is not looked up as an
    // application.
    if (c.name.empty() || c.name == "undefined")
        return;
    SoString const name = TressilTalk::getDisplayName(so(c.name), so(c.version), so(c.rest));
    if (name.length() != 0)
        result.setString(ScriptText::toScript(name));
}

}  // namespace TressilTalkTargets
}  // namespace VlObjects
