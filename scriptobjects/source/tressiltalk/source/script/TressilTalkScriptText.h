/*
 * Converts through the UTF-8 encoder in both directions, passing byte lengths explicitly instead
 * of relying on a terminating zero.
 */
#pragma once
#include <string>

#include "SoString.h"
#include "VlCore/String.h"
#include "VlCore/Variant.h"

// Texts between scripts (UTF-16) and the messaging layer (UTF-8).
namespace VlObjects {
namespace ScriptText {

inline SoString toMessaging(VlCore::String const& text)
{
    std::string const bytes = text.encode(VlCore::Encoder::find("UTF-8"));
    return SoString(bytes.c_str(), long(bytes.size()));
}
// Takes the value's string form, so callers for whom undefined is special test for it first.
inline SoString toMessaging(VlCore::Variant const& value)
{
    return toMessaging(value.getString());
}

inline VlCore::String toScript(SoString const& text)
{
    VlCore::String out;
    out.decode(text.text(), std::size_t(text.length()), VlCore::Encoder::find("UTF-8"));
    return out;
}

}  // namespace ScriptText
}  // namespace VlObjects
