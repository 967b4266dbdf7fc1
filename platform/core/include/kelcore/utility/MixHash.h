#pragma once

#include <cstddef>
#include <cstdint>

namespace kelcore::utility {

// The core library's mixing hash: bytes are folded into three 32-bit words; the fourth word is
// left to the caller (it usually counts the bytes mixed in).
class MixHash {
public:
    struct HashValue {
        std::uint32_t h0 = 0;
        std::uint32_t h1 = 0;
        std::uint32_t h2 = 0;
        std::uint32_t n = 0;
    };

    // Folds length bytes into the hash value; the same bytes in the same order give the same value.
    static void MixInData(HashValue& value, void const* bytes, std::size_t length);
};

}  // namespace kelcore::utility
