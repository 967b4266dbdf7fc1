// The specifier's answers from the application registry and from running peers.
#include "TressilTalkSpecifier.h"

#include "TressilTalkConnector.h"
#include "TressilTalkConstants.h"
#include "TressilTalkEndpointServices.h"
#include "TressilTalkLauncher.h"
#include "TressilTalkNumbers.h"
#include "TressilTalkPlatformUtils.h"
#include "TressilTalkSpecifierParts.h"
#include "TressilTalkText.h"

#include <cstring>

namespace VlObjects {

using namespace TressilTalkData;

namespace {

// The upper bound of the versions an unversioned specifier accepts.
const double kNoVersionLimit = 9999.0;

// Set while fix-up asks the registry for the preferred application: the registry
// resolves specifiers in turn, and those must not ask again.
thread_local bool tResolvingPreferred = false;

// Marks the thread for the guard's lifetime, through early returns and exceptions too. The
// destructor writes false rather than an earlier value, which is enough because resolveToPreferred
// returns before making a second guard on the same thread.
class PreferredGuard {
public:
    PreferredGuard() { tResolvingPreferred = true; }
    ~PreferredGuard() { tResolvingPreferred = false; }
};

// Gives zero for a null connector, so the loops bounded by this count never touch the pointer in
// that case.
long registeredCount(const TressilTalkConnector* connector)
{
    return connector != nullptr ? connector->getNumberOfRegisteredApplications() : 0;
}

// A target equal to the caller's own name is accepted without sending a probe.
bool probeAccepted(const SoString& ownName, const SoString& target, const char* type, unsigned long serial)
{
    if (sameText(target, ownName))
        return true;
    return TressilTalkUtils::EndpointServices::get().probe(ownName, target, SoString(type), serial);
}

}  // namespace

void TressilTalk::Specifier::resolveWithRegistry(Specifier& specifier, bool withPreferred)
{
    specifier.resolve(withPreferred);
}

// A specifier with a name but no version goes first to the preferred application, then to a
// running one, and the first success ends the search. Otherwise the best registered version is
// taken, but only if no locale was given. parts is split off once at the start, so each step works
// from the text as it was asked for.
void TressilTalk::Specifier::resolve(bool withPreferred)
{
    const Parts parts = split();
    if (parts.app.length() > 0 && parts.version.length() == 0) {
        if (withPreferred && resolveToPreferred(parts))
            return;
        if (resolveToRunning(parts))
            return;
    }
    if (parts.locale.length() == 0)
        resolveToBestVersion(parts);
}

// Asks which group the calling application belongs to and which version of the wanted application
// goes with it there. It returns false with the specifier unchanged when there is no connector,
// shared context, own name or group.
bool TressilTalk::Specifier::resolveToPreferred(const Parts& parts)
{
    if (tResolvingPreferred)
        return false;
    TressilTalkUtils::EndpointServices& services = TressilTalkUtils::EndpointServices::get();
    TressilTalkConnector* connector = TressilTalkConnector::get();
    if (connector == nullptr || !services.hasSharedContext())
        return false;
    const SoString own = services.getSharedAppName();
    if (own.length() == 0)
        return false;
    PreferredGuard guard;
    const SoString group = connector->findGroupForSpecifier(own, nullptr);
    if (group.length() == 0)
        return false;
    const SoString preferred = connector->findPreferredApp(own, parts.app, group);
    // An answer equal to the present text counts as no result, so resolve goes on to its next
    // step.
    if (preferred.length() == 0 || sameText(preferred, *this))
        return false;
    // The assignment replaces the whole text, so the requested suffix and instance have to be put
    // back afterwards.
    SoString::operator=(preferred);
    setSuffix(parts.suffix);
    setInstance(parts.instance);
    return true;
}

// Takes the first registered entry of the same application that is running. The requested instance
// and suffix are put on the entry before the test, so that exactly this instance or thread is
// probed and not just the application.
bool TressilTalk::Specifier::resolveToRunning(const Parts& parts)
{
    const TressilTalkConnector* connector = TressilTalkConnector::get();
    const long count = registeredCount(connector);
    for (long i = 0; i < count; ++i) {
        Specifier entry(connector->getApplicationSpecifier(static_cast<int>(i)).text(), false);
        if (!sameText(entry.appName(), parts.app))
            continue;
        if (parts.instance.length() > 0)
            entry.setInstance(parts.instance);
        if (parts.suffix.length() > 0)
            entry.setSuffix(parts.suffix);
        if (entry.isRunning()) {
            SoString::operator=(entry);
            // Applied even when no instance was asked for, unlike the step before the test.
            setInstance(parts.instance);
            return true;
        }
    }
    return false;
}

// Picks among the registered entries of the application, keeping one candidate in the current
// locale and one outside it. If neither is found the specifier stays as it was.
void TressilTalk::Specifier::resolveToBestVersion(const Parts& parts)
{
    const SoString currentLocale = TressilTalkUtils::getCurrentLocale();
    const TressilTalkConnector* connector = TressilTalkConnector::get();
    const long count = registeredCount(connector);
    SoString local, other;
    double localVersion = 0.0, otherVersion = 0.0;
    bool haveLocal = false, haveOther = false;

    // Without a dot the version is a range: "19" accepts 19.0 up to but not including 20.0, and no
    // version at all goes up to the limit. With a dot, as in "19.0", the number must match
    // exactly.
    const bool wholeVersion = std::strchr(parts.version.text(), '.') == nullptr;
    double lower = TressilTalkUtils::leadingNumber(parts.version);
    const double upper = parts.version.length() == 0 ? kNoVersionLimit : lower + 1.0;
    for (long i = 0; i < count; ++i) {
        const Specifier entry(connector->getApplicationSpecifier(static_cast<int>(i)).text(), false);
        if (!sameText(entry.appName(), parts.app))
            continue;
        const double version = TressilTalkUtils::leadingNumber(entry.version());
        const SoString locale = entry.locale();
        if (wholeVersion) {
            if (version < lower || version >= upper)
                continue;
            // An entry without a locale goes to the other side here, whereas the exact match below
            // treats it like one in the current locale.
            if (sameText(locale, currentLocale)) {
                local = entry, localVersion = version, haveLocal = true;
            } else {
                other = entry, otherVersion = version, haveOther = true;
            }
            // Raising the lower bound makes later entries compete with the best so far. After 19.1
            // has been seen, 19.0 is skipped, while a second 19.1 still replaces the candidate on
            // its side.
            lower = version;
        } else if (version == lower) {
            // An exact version in a foreign locale is only kept in reserve; the search goes on for
            // one that has the current locale or none.
            if (locale.length() > 0 && !sameText(locale, currentLocale)) {
                other = entry, otherVersion = version, haveOther = true;
                continue;
            }
            local = entry, localVersion = version, haveLocal = true;
            break;
        }
    }
    if (!haveLocal && !haveOther)
        return;
    // A higher version beats the locale: local 19.0 against 19.1 elsewhere gives 19.1. At equal
    // versions the local entry wins.
    const bool takeLocal = haveLocal && (!haveOther || localVersion >= otherVersion);
    SoString::operator=(takeLocal ? local : other);
    if (parts.instance.length() > 0 && !sameText(instance(), parts.instance))
        setInstance(parts.instance);
    if (length() > 0 && parts.suffix.length() > 0)
        setSuffix(parts.suffix);
}

bool TressilTalk::Specifier::setVersion(const SoString& version)
{
    const double target = TressilTalkUtils::leadingNumber(version);
    const bool highestBelow = target < 0.0;
    const SoString ownLocale = locale();
    const SoString matchLocale = ownLocale.length() > 0 ? ownLocale : TressilTalkUtils::getCurrentLocale();
    const Parts parts = split();

    const TressilTalkConnector* connector = TressilTalkConnector::get();
    const long count = registeredCount(connector);
    SoString takenVersion, takenLocale;
    bool taken = false;
    double best = 0.0;
    for (long i = 0; i < count; ++i) {
        const Specifier entry(connector->getApplicationSpecifier(static_cast<int>(i)).text(), true);
        const SoString entryLocale = entry.locale();
        // An entry without a locale fits any request; one with a locale must match the specifier's
        // own locale, or the current one if it has none.
        if (!sameText(entry.appName(), parts.app) || (entryLocale.length() > 0 && !sameText(entryLocale, matchLocale)))
            continue;
        const double entryVersion = TressilTalkUtils::leadingNumber(entry.version());
        if (entryVersion == target) {
            takenVersion = entry.version(), takenLocale = entryLocale, taken = true;
            break;
        }
        if (highestBelow && entryVersion > 0.0 && entryVersion <= -target && entryVersion > best) {
            best = entryVersion;
            takenVersion = entry.version(), takenLocale = entryLocale, taken = true;
        }
    }
    if (!taken)
        return false;
    Parts rebuilt = parts;
    // Version and locale both come from the chosen entry, so the new text names a combination that
    // is registered.
    rebuilt.version = takenVersion;
    rebuilt.locale = takenLocale;
    rebuild(rebuilt);
    // If the rebuilt text does not carry the entry's locale, setLocale applies it, and its result
    // becomes the answer.
    if (!sameText(locale(), takenLocale))
        return setLocale(takenLocale);
    return true;
}

// Looks for a registered entry with the same name and version that has the wanted locale or none.
// An empty argument means the current locale.
bool TressilTalk::Specifier::setLocale(const SoString& locale)
{
    const SoString matchLocale = locale.length() > 0 ? locale : TressilTalkUtils::getCurrentLocale();
    const Parts parts = split();
    const TressilTalkConnector* connector = TressilTalkConnector::get();
    const long count = registeredCount(connector);
    for (long i = 0; i < count; ++i) {
        const Specifier entry(connector->getApplicationSpecifier(static_cast<int>(i)).text(), true);
        if (!sameText(entry.appName(), parts.app) || !sameText(entry.version(), parts.version))
            continue;
        const SoString entryLocale = entry.locale();
        if (entryLocale.length() == 0 || sameText(entryLocale, matchLocale)) {
            Parts rebuilt = parts;
            // The entry's locale is written, not the requested one. An entry without a locale
            // therefore leaves the specifier without one and still counts as success.
            rebuilt.locale = entryLocale;
            rebuild(rebuilt);
            return true;
        }
    }
    return false;
}

// Builds "name-group" from the application name alone, so the former version, locale, instance and
// suffix are dropped. False means that this text gave an empty specifier.
bool TressilTalk::Specifier::setGroup(const SoString& group)
{
    SoString text(appName());
    text << '-' << group;
    SoString::operator=(Specifier(text.text(), true));
    return length() > 0;
}

// Tries the caller's own name, then the process id, then a ping to the application's thread and
// last a probe of the specifier itself. The first positive answer ends the search; a negative one
// only leads to the next test.
bool TressilTalk::Specifier::isRunning() const
{
    if (length() == 0)
        return false;
    TressilTalkUtils::EndpointServices& services = TressilTalkUtils::EndpointServices::get();
    SoString ownName;
    unsigned long serial = 0;
    const bool inContext = services.getProbeIdentity(ownName, serial);
    if (!inContext) {
        // Without a context there is no name to probe from, so one is made from the current time
        // in milliseconds.
        ownName.assign("Unknown");
        ownName << TressilTalkUtils::getUTCTimeMilliSeconds();
        serial = 0;
    }
    if (sameText(*this, ownName))
        return true;
    // The process and thread tests apply to a whole application. A specifier with a suffix goes
    // straight to the last probe.
    if (suffix().length() == 0) {
        const TressilTalkConnector* connector = TressilTalkConnector::get();
        if (inContext && connector != nullptr
            && TressilTalkUtils::Launcher::isProcessRunning(connector->getProcessID(*this)))
            return true;
        // The suffix is set on a copy, because this method is const and the last probe needs the
        // original text.
        Specifier thread(*this);
        thread.setSuffix(SoString(kThreadSuffix));
        if (probeAccepted(ownName, thread, kPingType, serial))
            return true;
    }
    return probeAccepted(ownName, *this, kTypeVorlang, serial);
}

// Without a ping stream the state cannot be asked for, and the answer is then false, so false does
// not prove that the application is idle.
bool TressilTalk::Specifier::isBusy() const
{
    TressilTalkUtils::EndpointServices& services = TressilTalkUtils::EndpointServices::get();
    if (length() == 0 || !services.hasPingStream())
        return false;
    return services.pingStatus(*this).compare(kPingBusy) == 0;
}

SoString TressilTalk::Specifier::status() const
{
    return TressilTalkUtils::EndpointServices::get().threadPing(*this, SoString(kPingStatus), 2, SoString());
}

// Any non-empty path counts. Whether a file exists there is not checked here.
bool TressilTalk::Specifier::isInstalled() const
{
    return length() > 0 && getApplicationPath(nullptr).length() > 0;
}

SoString TressilTalk::Specifier::getApplicationPath(const char* text) const
{
    const TressilTalkConnector* connector = TressilTalkConnector::get();
    return connector != nullptr ? connector->getApplicationPath(*this, SoString(text)) : SoString();
}

// out is emptied first, so a caller gets no old group version when the connector or the shared
// context is missing.
SoString TressilTalk::Specifier::group(SoString* out) const
{
    if (out != nullptr && out->length() > 0)
        out->assign("");
    TressilTalkConnector* connector = TressilTalkConnector::get();
    if (connector == nullptr || !TressilTalkUtils::EndpointServices::get().hasSharedContext())
        return SoString();
    return connector->findGroupForSpecifier(*this, out);
}

// Falls back to app unchanged when the lookup gives nothing, but returns empty when there is no
// connector or shared context.
SoString TressilTalk::Specifier::preferred(const SoString& app, const SoString& group) const
{
    TressilTalkConnector* connector = TressilTalkConnector::get();
    if (connector == nullptr || !TressilTalkUtils::EndpointServices::get().hasSharedContext())
        return SoString();
    // Unlike resolveToPreferred, this goes on when no group is found, and the connector then
    // searches with an empty group name.
    const SoString ownGroup = group.length() > 0 ? group : connector->findGroupForSpecifier(*this, nullptr);
    const SoString found = connector->findPreferredApp(*this, app, ownGroup);
    return found.length() > 0 ? found : app;
}

namespace {

// The registering and grouping methods below all go through this, so without a shared context they
// return false and change nothing.
TressilTalkConnector* sharedConnector()
{
    return TressilTalkUtils::EndpointServices::get().hasSharedContext() ? TressilTalkConnector::get() : nullptr;
}

}  // namespace

bool TressilTalk::Specifier::registerApplication(const SoString& path, const SoString* name, bool flag) const
{
    TressilTalkConnector* connector = sharedConnector();
    return connector != nullptr && connector->registerApplication(*this, path, name, flag, false);
}

bool TressilTalk::Specifier::unregisterApplication(const SoString* name) const
{
    TressilTalkConnector* connector = sharedConnector();
    return connector != nullptr && connector->unregisterApplication(*this, name);
}

bool TressilTalk::Specifier::addToGroup(const SoString& group, const SoString* groupVersion) const
{
    TressilTalkConnector* connector = sharedConnector();
    return connector != nullptr && connector->addToGroup(*this, group, groupVersion);
}

bool TressilTalk::Specifier::removeFromGroup(const SoString& group, const SoString* groupVersion) const
{
    TressilTalkConnector* connector = sharedConnector();
    return connector != nullptr && connector->removeFromGroup(*this, group, groupVersion);
}

}  // namespace VlObjects
