#pragma once
#include "SoString.h"
#include "TressilTalk.h"

namespace VlObjects {

// The address of a messaging endpoint, its own lower-case text:
//   app [ "_" instance ] [ "-" version ] [ "-" locale ] [ "#" suffix ]
// A segment after the application name that does not start with a digit is a locale.
class TressilTalk::Specifier : public SoString {
public:
    // Texts of this length or longer give the empty specifier.
    static const long kMaxLength = 256;

    // A null or overlong text gives the empty specifier. The text is lowered; with
    // fixUp it is also resolved (fixUp(true)).
    Specifier(const char* text, bool fixUp);
    ~Specifier() override;

    SoString appName() const;
    SoString instance() const;
    SoString version() const;
    SoString locale() const;
    SoString suffix() const;

    // Replace one part (an empty value removes it) and rebuild the text; not lowered.
    bool setAppName(const SoString& name);
    bool setInstance(const SoString& instance);
    bool setSuffix(const SoString& suffix);

    // Lowers the text and resolves it against the application registry: the preferred
    // application of the own group (withPreferred), a running instance, the best
    // registered version for the current locale. Without a registry the lowered text stays.
    void fixUp(bool withPreferred);

    // The resolution fixUp runs after lowering. The registry installs it when it is first
    // created, so that the grammar alone needs nothing of the registry.
    typedef void (*Resolver)(Specifier& specifier, bool withPreferred);
    static void setResolver(Resolver resolver);
    // The registry's resolution.
    static void resolveWithRegistry(Specifier& specifier, bool withPreferred);

    // The registered version (a negative -n: the highest not above n) with its locale;
    // false, with the text unchanged, when none is registered.
    bool setVersion(const SoString& version);
    // The registered locale (empty: the current one) of this version, or none.
    bool setLocale(const SoString& locale);
    // The application of this name in group, resolved; false when that is empty.
    bool setGroup(const SoString& group);

    // The own application, an instance whose recorded process is alive, or one that
    // answers a probe.
    bool isRunning() const;
    bool isBusy() const;
    // The "STATUS" answer of its background thread.
    SoString status() const;
    bool isInstalled() const;
    // The path the registry records for this specifier (without its suffix); text does
    // not change the answer.
    SoString getApplicationPath(const char* text) const;
    // The registry group of this specifier; out, when given, gets the group version.
    SoString group(SoString* out) const;
    // Seen from this specifier, the application app of group (of its own group when
    // empty), or app itself; empty without a shared context or registry.
    SoString preferred(const SoString& app, const SoString& group) const;

    // Passed to the registry with this specifier; false without a shared context.
    bool registerApplication(const SoString& path, const SoString* name, bool flag) const;
    bool unregisterApplication(const SoString* name) const;
    bool addToGroup(const SoString& group, const SoString* groupVersion) const;
    bool removeFromGroup(const SoString& group, const SoString* groupVersion) const;

    // The text of the parts in grammar order, each with its separator when not empty.
    static SoString compose(const SoString& app, const SoString& instance, const SoString& version,
        const SoString& locale, const SoString& suffix);

private:
    struct Parts;
    Parts split() const;
    void rebuild(const Parts& parts);
    void resolve(bool withPreferred);
    bool resolveToPreferred(const Parts& parts);
    bool resolveToRunning(const Parts& parts);
    void resolveToBestVersion(const Parts& parts);
};

}  // namespace VlObjects
