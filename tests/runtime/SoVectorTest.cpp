/*
 * Tests the vector of pointers: growth in steps of 32 slots, and removal by value and by position.
 * The items are addresses of local variables that the vector merely points to, so the checks
 * compare pointers and not the numbers behind them. itemsOf() copies the content out in order, so
 * that a whole sequence can be compared at once.
 */
#include "SoVector.h"

#include <gtest/gtest.h>

#include <vector>

using VlObjects::SoVector;

namespace {

std::vector<int*> itemsOf(const SoVector<int>& v)
{
    std::vector<int*> items;
    for (long i = 0; i < v.count(); ++i)
        items.push_back(v[i]);
    return items;
}

TEST(SoVectorTest, GrowsBy32Slots)
{
    SoVector<int> v;
    // 65 items are the fewest that need a third step: 32, 64, then 96 slots.
    std::vector<int> values(65);
    EXPECT_EQ(32, v.capacity());
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(i + 1, v.append(&values[static_cast<size_t>(i)]));
    EXPECT_EQ(32, v.capacity());
    EXPECT_EQ(33, v.append(&values[32]));
    EXPECT_EQ(64, v.capacity());
    for (int i = 33; i < 65; ++i)
        v.append(&values[static_cast<size_t>(i)]);
    EXPECT_EQ(96, v.capacity());
    for (long i = 0; i < 65; ++i)
        EXPECT_EQ(&values[static_cast<size_t>(i)], v.at(i));
}

TEST(SoVectorTest, RemovalKeepsTheOrderOfTheRest)
{
    int a = 1, b = 2, c = 3, absent = 4;
    SoVector<int> v;
    for (int* item : {&a, &b, &c, &b})
        v.append(item);

    // b is in the list twice and only its first entry goes: a b c b becomes a c b.
    EXPECT_TRUE(v.remove(&b));
    EXPECT_EQ((std::vector<int*> {&a, &c, &b}), itemsOf(v));
    EXPECT_FALSE(v.remove(&absent));
    EXPECT_EQ(3, v.count());

    EXPECT_EQ(&a, v.removeAt(0));
    EXPECT_EQ((std::vector<int*> {&c, &b}), itemsOf(v));
    // Positions outside the list give null and remove nothing, so the count is still 2 afterwards.
    EXPECT_EQ(nullptr, v.removeAt(-1));
    EXPECT_EQ(nullptr, v.removeAt(v.count()));
    EXPECT_EQ(nullptr, v.at(2));
    EXPECT_EQ(nullptr, v.at(-1));
    EXPECT_EQ(2, v.count());
    EXPECT_EQ(&b, v.removeAt(1));
    EXPECT_EQ(&c, v.removeAt(0));
    EXPECT_EQ(0, v.count());
    EXPECT_EQ(32, v.capacity());
}

}  // namespace
