#pragma once
#include <string>

namespace vnos {

// The user's current locale, taken from the process environment.
class CurrentLocale {
public:
    // Identifier such as "de_DE" (language and region, without codeset or modifier),
    // from LC_ALL, then LC_MESSAGES, then LANG. Empty when the environment names no
    // locale or only the "C"/"POSIX" locale.
    static std::string identifier();
};

}  // namespace vnos
