/*
 * Checks how keyframe records are compared and hashed. Compare goes by value type and then field
 * by field as numbers, while HashKeyFrame mixes the raw bytes of the same fields, so the two can
 * disagree, as they do for 0.0 and -0.0. Record builds the samples for the tests, and HashByHand
 * works out the expected hash on its own from the byte layout, so a change in the order, width or
 * seed of the hashed data shows up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "kelcore/utility/MixHash.h"
#include "nf/Keyframe.h"

namespace objectmodeltest {
namespace {

// Builds a sample with some fields away from their defaults. The same arguments give equal
// records, so a test can change one field and know that nothing else differs.
template <class T>
NF::Keyframe<T> Record(T value, std::int64_t ticks = 254016000000)
{
    NF::Keyframe<T> record;
    record.mValue = value;
    record.mTime = kelmediatypes::TickTime(ticks);
    record.mInterpWord1 = 3;
    record.mInterpValue2 = 0.5;
    return record;
}

// The code is also the first field hashed after the seed text, so a changed code changes the hash
// of records of that type.
TEST(KeyframeTest, TypeCodesNameTheValueType)
{
    EXPECT_EQ(NF::Keyframe<int>().GetType(), 5);
    EXPECT_EQ(NF::Keyframe<unsigned int>().GetType(), 6);
    EXPECT_EQ(NF::Keyframe<unsigned long long>().GetType(), 8);
    EXPECT_EQ(NF::Keyframe<float>().GetType(), 9);
    EXPECT_EQ(NF::Keyframe<double>().GetType(), 10);
    EXPECT_EQ(NF::Keyframe<bool>().GetType(), 12);
}

// Starts from two equal records and then changes one field at a time. A field that Compare or the
// hash left out would fail under its own name.
TEST(KeyframeTest, RecordsAreEqualWhenTypeAndEveryFieldAre)
{
    NF::Keyframe<int> const a = Record(7);
    EXPECT_TRUE(a.Compare(Record(7)));
    EXPECT_EQ(a.HashKeyFrame(), Record(7).HashKeyFrame());

    // The change is a plain function pointer, which a lambda without captures converts to.
    struct Case {
        char const* what;
        void (*change)(NF::Keyframe<int>&);
    };
    Case const cases[] = {
        {"value", [](NF::Keyframe<int>& r) { r.mValue = 8; }},
        {"time", [](NF::Keyframe<int>& r) { r.mTime = kelmediatypes::TickTime(1); }},
        {"first word", [](NF::Keyframe<int>& r) { r.mInterpWord1 = 4; }},
        {"second word", [](NF::Keyframe<int>& r) { r.mInterpWord2 = 1; }},
        {"first value", [](NF::Keyframe<int>& r) { r.mInterpValue1 = 1; }},
        {"second value", [](NF::Keyframe<int>& r) { r.mInterpValue2 = 1; }},
        {"third value", [](NF::Keyframe<int>& r) { r.mInterpValue3 = 1; }},
        {"fourth value", [](NF::Keyframe<int>& r) { r.mInterpValue4 = 1; }},
    };
    for (Case const& c : cases) {
        // A fresh copy for each case, so that changes do not add up.
        NF::Keyframe<int> other = Record(7);
        c.change(other);
        EXPECT_FALSE(a.Compare(other)) << c.what;
        EXPECT_NE(a.HashKeyFrame(), other.HashKeyFrame()) << c.what;
    }
}

// -1 and 0xFFFFFFFF have the same 32 bits and the other fields match, so only the type can tell
// the records apart. Both directions are tried, as each calls the Compare of another type.
TEST(KeyframeTest, RecordsOfAnotherValueTypeAreNeverEqual)
{
    NF::Keyframe<int> const signedRecord = Record(-1);
    NF::Keyframe<unsigned int> const unsignedRecord = Record(0xFFFFFFFFu);  // the same bits
    EXPECT_FALSE(signedRecord.Compare(unsignedRecord));
    EXPECT_FALSE(unsignedRecord.Compare(signedRecord));
}

// Equality follows the floating-point rules and not the bits, with effects at both ends: NaN
// differs from itself, and the two zeros are equal.
TEST(KeyframeTest, FloatingPointFieldsCompareAsNumbers)
{
    NF::Keyframe<double> withNaN = Record(1.0);
    // One NaN in an interpolation value is enough to make a record unequal even to itself.
    withNaN.mInterpValue3 = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(withNaN.Compare(withNaN));

    NF::Keyframe<float> const zero = Record(0.0f);
    NF::Keyframe<float> const negativeZero = Record(-0.0f);
    EXPECT_TRUE(zero.Compare(negativeZero));
    // Only the sign bit differs. Records that compare equal can therefore have different hashes,
    // which matters to code that looks records up by hash.
    EXPECT_NE(zero.HashKeyFrame(), negativeZero.HashKeyFrame());  // the hash takes the raw bits
}

TEST(KeyframeTest, BoolValuesCompareByTruth)
{
    NF::Keyframe<bool> one = Record(true);
    NF::Keyframe<bool> two = Record(true);
    unsigned char const byte = 2;
    std::memcpy(&two.mValue, &byte, 1);
    EXPECT_TRUE(one.Compare(two));
    EXPECT_FALSE(one.Compare(Record(false)));
}

// The hash worked out from the record by hand: the seed text, then type, value, time, the two
// words and the four interpolation values, each as it lies in memory, in one run through the
// mixer; the GUID is h0, h1, h2 and the byte count, each most significant byte first.
template <class T>
kelcore::utility::Guid HashByHand(NF::Keyframe<T> const& record)
{
    // The fields are gathered in one buffer and mixed in a single run. Appending them one by one
    // keeps any padding between the members out of the hash.
    std::vector<unsigned char> input;
    auto append = [&input](void const* data, std::size_t length) {
        auto const* const first = static_cast<unsigned char const*>(data);
        input.insert(input.end(), first, first + length);
    };
    // Only the 22 characters go in, without the terminating zero.
    std::string const seed = "Keyframe::HashKeyFrame";
    append(seed.data(), seed.size());
    // Copied into a variable of fixed width because append needs an address, and the type must
    // take up exactly four bytes.
    std::int32_t const type = record.GetType();
    append(&type, sizeof type);
    // The one field whose size depends on T: 1 byte for bool, 4 for int, 8 for double.
    append(&record.mValue, sizeof record.mValue);
    std::int64_t const ticks = record.mTime.GetTicks();
    append(&ticks, sizeof ticks);
    append(&record.mInterpWord1, sizeof record.mInterpWord1);
    append(&record.mInterpWord2, sizeof record.mInterpWord2);
    for (double const value : {record.mInterpValue1, record.mInterpValue2, record.mInterpValue3, record.mInterpValue4})
        append(&value, sizeof value);

    kelcore::utility::MixHash::HashValue hash;
    kelcore::utility::MixHash::MixInData(hash, input.data(), input.size());
    // Set after the mixing, so the last word is the plain count of bytes.
    hash.n = static_cast<std::uint32_t>(input.size());
    kelcore::utility::Guid::Bytes bytes {};
    // Runs from 0 to 15 over four words of four bytes. A count of 78, which is 0x4E, ends up as
    // the bytes 0, 0, 0, 0x4E.
    std::size_t at = 0;
    for (std::uint32_t const word : {hash.h0, hash.h1, hash.h2, hash.n})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes[at++] = static_cast<std::uint8_t>(word >> shift);
    return kelcore::utility::Guid(bytes);
}

// Checks the byte count at the end of the GUID first, then whole hashes against HashByHand for
// values of one, four and eight bytes.
TEST(KeyframeTest, TheHashMixesTheFieldsInOrderAndEndsWithTheCountOfBytesMixedIn)
{
    // 22 for the seed text, then type 4, value, time 8, words 4 + 4, interpolation values 16 + 16.
    auto count = [](kelcore::utility::Guid const& hash) {
        // Puts the last four bytes back together, most significant first, the reverse of what
        // HashByHand does.
        auto const& bytes = hash.GetBytes();
        return (std::uint32_t(bytes[12]) << 24) | (std::uint32_t(bytes[13]) << 16) | (std::uint32_t(bytes[14]) << 8)
            | std::uint32_t(bytes[15]);
    };
    // The three sums are 75, 78 and 82; they differ only in the size of the value.
    EXPECT_EQ(count(Record(true).HashKeyFrame()), 22u + 4 + 1 + 8 + 8 + 32);
    EXPECT_EQ(count(Record(1).HashKeyFrame()), 22u + 4 + 4 + 8 + 8 + 32);
    EXPECT_EQ(count(Record(1.0).HashKeyFrame()), 22u + 4 + 8 + 8 + 8 + 32);

    // Every field distinct, so two inputs that trade places give another hash.
    NF::Keyframe<double> full = Record(-2.25, 1);
    // With the 3 and 0.5 from Record, the words are 3 and 9 and the interpolation values 0.125,
    // 0.5, 7 and -1.
    full.mInterpWord2 = 9;
    full.mInterpValue1 = 0.125;
    full.mInterpValue3 = 7.0;
    full.mInterpValue4 = -1.0;
    EXPECT_EQ(full.HashKeyFrame(), HashByHand(full));
    EXPECT_EQ(Record(true).HashKeyFrame(), HashByHand(Record(true)));
    EXPECT_EQ(Record(-7).HashKeyFrame(), HashByHand(Record(-7)));
    // All eight bytes of this value differ, so a swapped or shortened value could not give the
    // same input.
    EXPECT_EQ(Record(0x0102030405060708ull).HashKeyFrame(), HashByHand(Record(0x0102030405060708ull)));
}

}  // namespace
}  // namespace objectmodeltest
