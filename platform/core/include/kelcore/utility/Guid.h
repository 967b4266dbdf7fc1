#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "kelcore/UTF16String.h"

namespace kelcore::utility {

// 16-byte identifier. The bytes are kept in the order of its text form
// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", so two identifiers compare byte by byte.
class Guid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    constexpr Guid() noexcept : mBytes {} {}
    constexpr explicit Guid(Bytes const& bytes) noexcept : mBytes(bytes) {}

    // A new random identifier (version 4 form).
    static Guid Create();

    // Parses the text form, hex digits in either case, optionally inside braces.
    // TryParse gives nothing for other texts; FromString throws std::invalid_argument.
    static std::optional<Guid> TryParse(std::string_view text);
    static std::optional<Guid> TryParse(UTF16String const& text);
    static Guid FromString(std::string_view text);
    static Guid FromString(UTF16String const& text);

    // Upper-case text form without braces.
    UTF16String AsString() const;
    std::string AsStdString() const;

    Bytes const& GetBytes() const noexcept { return mBytes; }
    bool IsNull() const noexcept;

    friend bool operator==(Guid const& a, Guid const& b) noexcept { return a.mBytes == b.mBytes; }
    friend bool operator!=(Guid const& a, Guid const& b) noexcept { return a.mBytes != b.mBytes; }
    friend bool operator<(Guid const& a, Guid const& b) noexcept { return a.mBytes < b.mBytes; }
    friend bool operator>(Guid const& a, Guid const& b) noexcept { return b < a; }
    friend bool operator<=(Guid const& a, Guid const& b) noexcept { return !(b < a); }
    friend bool operator>=(Guid const& a, Guid const& b) noexcept { return !(a < b); }

private:
    Bytes mBytes;
};

}  // namespace kelcore::utility

template <>
struct std::hash<kelcore::utility::Guid> {
    std::size_t operator()(kelcore::utility::Guid const& guid) const noexcept;
};
