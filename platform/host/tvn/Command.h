#pragma once

#include <cstdint>
#include <string>

namespace TVN {

// A UI command: a plain number or four characters packed with the first in the highest byte.
class Command {
public:
    explicit Command(std::int32_t id) : mID(id) {}
    std::int32_t GetID() const { return mID; }

private:
    std::int32_t mID;
};

// The packed id of a four-character code: 'RzrE' is 0x527A7245.
constexpr std::int32_t FourCharCode(char const (&code)[5])
{
    return static_cast<std::int32_t>((std::uint32_t(std::uint8_t(code[0])) << 24)
        | (std::uint32_t(std::uint8_t(code[1])) << 16) | (std::uint32_t(std::uint8_t(code[2])) << 8)
        | std::uint32_t(std::uint8_t(code[3])));
}

// How the host log writes a command: 'code' when all four bytes are printable, else the number.
std::string CommandText(std::int32_t id);

}  // namespace TVN
