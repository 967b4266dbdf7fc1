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

    // Lowers the text and resolves it against the application registry; without a
    // registry the lowered text stays.
    void fixUp(bool withPreferred);

    // The text of the parts in grammar order, each with its separator when not empty.
    static SoString compose(const SoString& app, const SoString& instance, const SoString& version,
                            const SoString& locale, const SoString& suffix);

private:
    struct Parts;
    Parts split() const;
    void rebuild(const Parts& parts);
};

}  // namespace VlObjects
