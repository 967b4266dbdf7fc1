// The arguments of one automation member call, read by position.
#pragma once

#include <cstddef>
#include <cstdint>

#include "VlCore/Array.h"
#include "kelcore/UTF16String.h"

namespace VN {

// The arguments of one call of an automation member, read by position. A position past the end
// reads as the empty text or 0: peers and scripts may pass fewer arguments than a member reads,
// and that is no failure. Texts end at their first NUL.
class ScriptArguments {
public:
    explicit ScriptArguments(VlCore::Array const& arguments) : mArguments(arguments) {}

    std::size_t Count() const { return mArguments.length(); }

    // The value's text form, as a script's String(value) gives it.
    kelcore::UTF16String Text(std::size_t position) const;
    // A path: the whole text, or empty (no path) when it holds a NUL, which Text would cut at and
    // so name another file.
    kelcore::UTF16String Path(std::size_t position) const;
    // A text as it is; any other value by the core's text form for kinds, which names an object's
    // class rather than running its toString.
    kelcore::UTF16String TextOrClassName(std::size_t position) const;
    // Truncated and wrapped to 32 bits, as scripts convert numbers.
    std::int32_t Integer(std::size_t position) const;
    std::uint32_t Unsigned(std::size_t position) const { return static_cast<std::uint32_t>(Integer(position)); }
    // As the core takes a value for a flag: numbers when non-zero, texts when not empty.
    bool Bool(std::size_t position) const;
    // The value itself; an undefined value past the end.
    VlCore::Variant const& Value(std::size_t position) const;

private:
    bool Has(std::size_t position) const { return position < mArguments.length(); }

    VlCore::Array const& mArguments;
};

// A script text as a path: all of it, or empty (no path) when it holds a NUL.
kelcore::UTF16String WholePath(VlCore::String const& text);

}  // namespace VN
