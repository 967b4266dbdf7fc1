/*
 * Turns a packed command id into log text, highest byte first.
 */
#include "tvn/Command.h"

namespace TVN {

std::string CommandText(std::int32_t id)
{
    std::uint32_t const bits = static_cast<std::uint32_t>(id);
    std::string code;
    for (int shift = 24; shift >= 0; shift -= 8) {
        char const byte = static_cast<char>((bits >> shift) & 0xFF);
        // One unprintable byte rejects the whole code: 17001 is 0x00004269, so its leading zero
        // byte gives plain "17001".
        if (byte < 0x20 || byte > 0x7E)
            return std::to_string(id);
        code += byte;
    }
    return "'" + code + "'";
}

}  // namespace TVN
