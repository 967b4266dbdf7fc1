/*
 * Reads a member's arguments by position and converts them to the host's types. The accessors
 * check Has first, so a short argument list gives a default instead of an index past the end. Text
 * and TextOrClassName cut at the first NUL, while Path goes through WholePath, which refuses such
 * a text.
 */
#include "ScriptArguments.h"

#include "VlCore/String.h"
#include "VlCore/Variant.h"

namespace VN {
namespace {

// The core's text form that names an object's class.
constexpr int kClassNameForm = 10;
constexpr std::int32_t kMissingInteger = 0;

// Passing the bare pointer drops the length, so the copy stops at the first NUL: "ab\0cd" becomes
// "ab".
kelcore::UTF16String UpToFirstNul(VlCore::String const& text)
{
    return kelcore::UTF16String(text.data());
}

}  // namespace

kelcore::UTF16String WholePath(VlCore::String const& text)
{
    std::u16string const& units = text.str();
    return units.find(u'\0') == std::u16string::npos ? kelcore::UTF16String(units.begin(), units.end())
                                                      : kelcore::UTF16String();
}

kelcore::UTF16String ScriptArguments::Text(std::size_t position) const
{
    return Has(position) ? UpToFirstNul(mArguments[position].toString()) : kelcore::UTF16String();
}

kelcore::UTF16String ScriptArguments::Path(std::size_t position) const
{
    return Has(position) ? WholePath(mArguments[position].toString()) : kelcore::UTF16String();
}

kelcore::UTF16String ScriptArguments::TextOrClassName(std::size_t position) const
{
    if (!Has(position))
        return {};
    VlCore::Variant const& value = mArguments[position];
    return UpToFirstNul(
        value.getType() == VlCore::Variant::kString ? value.getString() : value.doToString(kClassNameForm));
}

std::int32_t ScriptArguments::Integer(std::size_t position) const
{
    return Has(position) ? mArguments[position].getInteger() : kMissingInteger;
}

bool ScriptArguments::Bool(std::size_t position) const
{
    return Has(position) && mArguments[position].getBool();
}

VlCore::Variant const& ScriptArguments::Value(std::size_t position) const
{
    // Static, so the returned reference stays valid after the call.
    static VlCore::Variant const missing;
    return Has(position) ? mArguments[position] : missing;
}

}  // namespace VN
