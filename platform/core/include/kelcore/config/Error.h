#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "kelcore/UTF16String.h"

namespace kelcore::config {

// The core library's error. The key has the localisable form "$$$/path=default text"; what()
// gives the default text (after the first '='; the whole key when it has none) with the
// replacement values put into its %1..%4 placeholders.
class kel_exception : public std::runtime_error {
public:
    // A plain error with the given text and empty error fields.
    explicit kel_exception(std::string const& message);
    kel_exception(
        int level, std::string key, int number1, int number2, bool flag, std::vector<UTF16String> replacements);

    int GetLevel() const { return mLevel; }
    std::string const& GetKey() const { return mKey; }
    int GetNumber1() const { return mNumber1; }
    int GetNumber2() const { return mNumber2; }
    bool GetFlag() const { return mFlag; }
    std::vector<UTF16String> const& GetReplacements() const { return mReplacements; }

private:
    int mLevel = 0;
    std::string mKey;
    int mNumber1 = 0;
    int mNumber2 = 0;
    bool mFlag = false;
    std::vector<UTF16String> mReplacements;
};

[[noreturn]] void ThrowError(int level, char const* key, int number1, int number2, bool flag,
    UTF16String const& replacement1 = {}, UTF16String const& replacement2 = {}, UTF16String const& replacement3 = {},
    UTF16String const& replacement4 = {});

}  // namespace kelcore::config
