/*
 * Implements a typed keyframe that can be compared with another keyframe and reduced to a 16-byte
 * Guid. The value type selects a type code at compile time, and that code both gates the
 * comparison and enters the hash. The Guid depends on the order, width and memory layout of the
 * data mixed in, so changing one of these changes the Guids produced.
 */
#include "nf/Keyframe.h"

#include <cstring>
#include <type_traits>

#include "kelcore/utility/MixHash.h"

namespace NF {
namespace {

using kelcore::utility::MixHash;

// Declared without a body, so a value type that has no specialization below fails to compile.
template <class T>
struct TypeCode;
template <>
struct TypeCode<int> {
    static constexpr std::int32_t kValue = kKeyframeType_Int;
};
template <>
struct TypeCode<unsigned int> {
    static constexpr std::int32_t kValue = kKeyframeType_UInt;
};
template <>
struct TypeCode<unsigned long long> {
    static constexpr std::int32_t kValue = kKeyframeType_UInt64;
};
template <>
struct TypeCode<float> {
    static constexpr std::int32_t kValue = kKeyframeType_Float;
};
template <>
struct TypeCode<double> {
    static constexpr std::int32_t kValue = kKeyframeType_Double;
};
template <>
struct TypeCode<bool> {
    static constexpr std::int32_t kValue = kKeyframeType_Bool;
};

char const kHashSeed[] = "Keyframe::HashKeyFrame";
// Leaves out the terminating null: the array has 23 bytes, of which 22 are hashed.
constexpr std::uint32_t kHashSeedLength = sizeof kHashSeed - 1;

// Values compare as their kind does: numbers as numbers (a NaN equals nothing, 0.0 equals
// -0.0), a bool by truth of whatever byte it holds.
template <class T>
bool SameValue(T const& a, T const& b)
{
    if constexpr (std::is_same_v<T, bool>) {
        // Reading a bool whose byte is neither 0 nor 1 is undefined, so the bytes are copied out
        // first; 1 and 2 then both count as true and match.
        unsigned char byteA = 0, byteB = 0;
        std::memcpy(&byteA, &a, 1);
        std::memcpy(&byteB, &b, 1);
        return (byteA != 0) == (byteB != 0);
    } else {
        return a == b;
    }
}

// Adds the datum's length to the count first, then mixes its bytes as they lie in memory.
void MixIn(MixHash::HashValue& hash, void const* bytes, std::uint32_t length)
{
    hash.n += length;
    MixHash::MixInData(hash, bytes, length);
}

void PutBigEndian(kelcore::utility::Guid::Bytes& bytes, std::size_t at, std::uint32_t value, std::size_t width)
{
    // Highest byte first: 0x1234 with width 2 writes 0x12, then 0x34. Bits above the width are
    // dropped.
    for (std::size_t i = 0; i < width; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * (width - 1 - i)));
}

}  // namespace

template <class T>
Keyframe<T>::Keyframe() : mValue()
{
}

template <class T>
Keyframe<T>::~Keyframe() = default;

template <class T>
std::int32_t Keyframe<T>::GetType() const
{
    return TypeCode<T>::kValue;
}

template <class T>
bool Keyframe<T>::Compare(KeyframeBase const& other) const
{
    if (GetType() != other.GetType())
        return false;
    auto const* const same = dynamic_cast<Keyframe<T> const*>(&other);
    if (!same)
        return false;
    return SameValue(mValue, same->mValue) && mTime == same->mTime && mInterpWord1 == same->mInterpWord1
        && mInterpWord2 == same->mInterpWord2 && mInterpValue1 == same->mInterpValue1
        && mInterpValue2 == same->mInterpValue2 && mInterpValue3 == same->mInterpValue3
        && mInterpValue4 == same->mInterpValue4;
}

template <class T>
kelcore::utility::Guid Keyframe<T>::HashKeyFrame() const
{
    MixHash::HashValue hash;
    hash.n = kHashSeedLength;
    MixHash::MixInData(hash, kHashSeed, kHashSeedLength);
    std::int32_t const type = GetType();
    // The type code keeps an int 1 and an unsigned 1, whose value bytes are the same, from feeding
    // identical data.
    MixIn(hash, &type, sizeof type);
    MixIn(hash, &mValue, sizeof mValue);
    std::int64_t const ticks = mTime.GetTicks();
    MixIn(hash, &ticks, sizeof ticks);
    MixIn(hash, &mInterpWord1, sizeof mInterpWord1);
    MixIn(hash, &mInterpWord2, sizeof mInterpWord2);
    // Both doubles go in as one datum, with a single length added for the pair.
    double const firstPair[2] = {mInterpValue1, mInterpValue2};
    MixIn(hash, firstPair, sizeof firstPair);
    double const secondPair[2] = {mInterpValue3, mInterpValue4};
    MixIn(hash, secondPair, sizeof secondPair);

    kelcore::utility::Guid::Bytes bytes {};
    PutBigEndian(bytes, 0, hash.h0, 4);            // Data1
    // An h1 of 0xAABBCCDD puts AA BB here and CC DD in the next field.
    PutBigEndian(bytes, 4, hash.h1 >> 16, 2);      // Data2
    PutBigEndian(bytes, 6, hash.h1 & 0xFFFFu, 2);  // Data3
    PutBigEndian(bytes, 8, hash.h2, 4);            // Data4, bytes 0 to 3
    PutBigEndian(bytes, 12, hash.n, 4);            // Data4, bytes 4 to 7
    return kelcore::utility::Guid(bytes);
}

// The member definitions are in this source file, so other files can link only to the types
// instantiated here; a new type also needs its TypeCode.
template class Keyframe<int>;
template class Keyframe<unsigned int>;
template class Keyframe<unsigned long long>;
template class Keyframe<float>;
template class Keyframe<double>;
template class Keyframe<bool>;

}  // namespace NF
