#pragma once

#include <map>
#include <mutex>
#include <string>

#include "kelcore/UTF16String.h"

namespace kelcore::config {

// The process localiser: translations of localisable keys of the form "$$$/path=default text".
// A key with a translation gives it; one without gives its default text (after the first '=');
// a text that is no key is given back as it is.
class Localizer {
public:
    static Localizer* Get();

    UTF16String Translate(std::string const& key) const;
    // Host side: the translation of the key's path ("$$$/path", without the default text).
    void AddTranslation(std::string const& path, UTF16String text);
    void Clear();

private:
    mutable std::mutex mMutex;
    std::map<std::string, UTF16String> mTexts;
};

}  // namespace kelcore::config
