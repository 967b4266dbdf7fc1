#include "kelcore/utility/MixHash.h"

namespace kelcore::utility {
namespace {

constexpr std::uint32_t Rotate(std::uint32_t value, int bits)
{
    return (value << bits) | (value >> (32 - bits));
}

}  // namespace

// Each byte goes into all three words through a multiply and a rotation, so every input bit
// reaches every word within a few bytes.
void MixHash::MixInData(HashValue& value, void const* bytes, std::size_t length)
{
    auto const* data = static_cast<unsigned char const*>(bytes);
    for (std::size_t i = 0; i < length; ++i) {
        value.h0 = (value.h0 ^ data[i]) * 16777619u;
        value.h1 = Rotate(value.h1 + value.h0, 7) * 2654435761u;
        value.h2 = Rotate(value.h2 ^ value.h1, 13) + value.h0 * 2246822519u;
    }
}

}  // namespace kelcore::utility
