#pragma once

#include "kelcore/UTF16String.h"

namespace kelcore {

// The language the application's user interface runs in, such as "en_US".
class Locale {
public:
    static UTF16String ApplicationLangauge();
    // Host side, at start.
    static void SetApplicationLanguage(UTF16String language);
};

}  // namespace kelcore
