/*
 * Checks two ways of getting memory: the class-level functions of SoHeap, which must throw
 * std::bad_alloc on exhaustion while mallocHeap returns null, and the exported functions that
 * allocate, resize, zero and free plain blocks. The sanitizer hooks return an option string so
 * that impossible sizes reach these checks instead of ending the process. Counted adds one to a
 * shared counter per construction, which shows that an ordinary new still runs the constructor.
 */
#include "AppMemoryFunctions.h"
#include "SoHeap.h"
#include "SoString.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <new>

// Sanitizer builds must hand back null for impossible sizes as the plain allocator does.
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1";
}

extern "C" const char* __tsan_default_options()
{
    return "allocator_may_return_null=1";
}

namespace {

struct Counted : VlObjects::SoHeap {
    static int constructed;
    Counted() { ++constructed; }
};
int Counted::constructed = 0;

TEST(SoHeapTest, ExhaustionThrowsInsteadOfConstructingOnNull)
{
    EXPECT_EQ(nullptr, VlObjects::SoHeap::mallocHeap(SIZE_MAX / 2));
    EXPECT_THROW(VlObjects::SoHeap::operator new(SIZE_MAX / 2), std::bad_alloc);
    EXPECT_THROW(VlObjects::SoHeap::allocHeap(SIZE_MAX / 2), std::bad_alloc);

    Counted* object = new Counted();
    EXPECT_EQ(1, Counted::constructed);
    delete object;
    VlObjects::SoHeap::operator delete(nullptr);

    VlObjects::SoString s("x");
    // The sum 1 + (LONG_MAX - 64) still fits in a long, but rounding it up to a multiple of 128
    // would pass LONG_MAX. The text has one real byte, so the throw must come before any copying,
    // and the old length of 1 must survive.
    EXPECT_THROW(s.append("y", LONG_MAX - 64), std::bad_alloc);
    EXPECT_EQ(1, s.length());
}

TEST(SoHeapTest, ExportedMemoryFunctions)
{
    char* block = static_cast<char*>(appMalloc(4, nullptr));
    ASSERT_NE(nullptr, block);
    std::memcpy(block, "abcd", 4);
    block = static_cast<char*>(appRealloc(block, 4096, nullptr));
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(0, std::memcmp(block, "abcd", 4));
    block = static_cast<char*>(appRealloc(block, 2, nullptr));
    EXPECT_EQ(0, std::memcmp(block, "ab", 2));
    appFree(block, nullptr);

    unsigned char* zeros = static_cast<unsigned char*>(appCalloc(16, 8, nullptr));
    ASSERT_NE(nullptr, zeros);
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(0, zeros[i]);
    appFree(zeros, nullptr);
    appFree(nullptr, nullptr);
}

}  // namespace
