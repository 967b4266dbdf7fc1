/*
 * Builds the library's exception from a key that may carry its own default text, and offers
 * ThrowError as the shorthand for raising it.
 */
#include "kelcore/config/Error.h"

#include "kelcore/utility/ReplaceInString.h"
#include "kelcore/utility/StringConversion.h"

namespace kelcore::config {
namespace {

// The message is what follows the first '=', or the whole key when there is none: "a/b=Disk %1"
// with "C" gives "Disk C".
std::string DefaultText(std::string const& key, std::vector<UTF16String> const& replacements)
{
    std::size_t const equals = key.find('=');
    std::string const text = equals == std::string::npos ? key : key.substr(equals + 1);
    if (replacements.empty())
        return text;
    return utility::UTF16toStdString(utility::ReplaceInString(utility::UTF8to16(text), replacements));
}

}  // namespace

kel_exception::kel_exception(std::string const& message) : std::runtime_error(message) {}

kel_exception::kel_exception(
    int level, std::string key, int number1, int number2, bool flag, std::vector<UTF16String> replacements)
    : std::runtime_error(DefaultText(key, replacements))
    , mLevel(level)
    , mKey(std::move(key))
    , mNumber1(number1)
    , mNumber2(number2)
    , mFlag(flag)
    , mReplacements(std::move(replacements))
{
}

void ThrowError(int level, char const* key, int number1, int number2, bool flag, UTF16String const& replacement1,
    UTF16String const& replacement2, UTF16String const& replacement3, UTF16String const& replacement4)
{
    // Four replacements are always passed, so an empty one erases its placeholder instead of
    // leaving "%3" in the text.
    throw kel_exception(
        level, key ? key : "", number1, number2, flag, {replacement1, replacement2, replacement3, replacement4});
}

}  // namespace kelcore::config
