#pragma once
#include "VlCore/Refcountable.h"
#include "VlCore/String.h"

namespace VlCore {

// Translates localisable texts "$$$/key=default". Localizers form a stack; the newest is asked first.
class Localizer : public Root {
public:
    // Translates text in place; true when it was translated or needs no translation.
    virtual bool getZString(String& text, String const& locale, String const& info);
    virtual String getLocale();                 // the user's locale ("de_DE"), from the environment
    virtual String getCurrentScriptFilePath();  // the running script's file, "" when none

    static void push(Localizer* localizer);  // takes a reference
    static void remove(Localizer* localizer);
    // A "$$$/" text through the stack; without a translation, its default (the text after '=').
    static String localize(String const& text, String const& info = String());

protected:
    ~Localizer() override;
};

}  // namespace VlCore
