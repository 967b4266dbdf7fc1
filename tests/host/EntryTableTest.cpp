#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/EntryTable.h"

namespace {

using host::model::EntryId;
using Table = host::model::EntryTable<std::string>;
using Entries = std::vector<std::pair<EntryId, std::string>>;

Entries InOrder(Table const& table)
{
    Entries entries;
    for (auto const& [id, value] : table)
        entries.emplace_back(id, value);
    return entries;
}

// Random additions, removals and lookups, the table checked against a sorted map after each
// step: removals move entries back in the index, growth rebuilds it, and iteration keeps id order.
// The index places an id by its low bits, so ids apart by a power of two collide: one stride
// keeps ids dense, the others make runs of collisions that removals have to close up.
class EntryTableStrideTest : public testing::TestWithParam<EntryId> {};

TEST_P(EntryTableStrideTest, AgreesWithASortedMapThroughRandomChanges)
{
    EntryId const stride = GetParam();
    Table table;
    std::map<EntryId, std::string> expected;
    std::mt19937 random(7);
    for (int step = 0; step < 20000; ++step) {
        EntryId const id = 1 + (random() % 600) * stride;
        switch (random() % 4) {
        case 0:
        case 1:
            EXPECT_EQ(table.emplace(id, std::to_string(step)).second, expected.emplace(id, std::to_string(step)).second);
            break;
        case 2:
            EXPECT_EQ(table.erase(id), expected.erase(id));
            break;
        default:
            EXPECT_EQ(table.count(id), expected.count(id));
            if (expected.count(id)) {
                EXPECT_EQ(table.at(id), expected.at(id));
            }
        }
        ASSERT_EQ(table.size(), expected.size());
        if (step % 1000 == 0) {
            ASSERT_EQ(InOrder(table), Entries(expected.begin(), expected.end())) << step;
        }
    }
    ASSERT_EQ(InOrder(table), Entries(expected.begin(), expected.end()));
}

INSTANTIATE_TEST_SUITE_P(Strides, EntryTableStrideTest, testing::Values(EntryId {1}, EntryId {3}, EntryId {64}, EntryId {4096}));

TEST(EntryTableTest, EntriesStayPutAndIterationSurvivesErasingAndAdding)
{
    Table table;
    for (EntryId id = 1; id <= 100; ++id)
        table.emplace(id, "entry " + std::to_string(id));
    std::string const& kept = table.at(50);
    for (auto it = table.begin(); it != table.end();)
        it = it->first % 2 ? table.erase(it) : std::next(it);
    table.emplace(101, "later");
    EXPECT_EQ(&table.at(50), &kept);
    EXPECT_EQ(table.size(), 51u);
    EXPECT_EQ(table.begin()->first, 2u);
    EXPECT_EQ(table.find(51), table.end());
    EXPECT_THROW(table.at(51), std::out_of_range);
}

// An undo puts entries back under their old ids: the next iteration meets them in id order.
TEST(EntryTableTest, AnUndoneStepPutsEntriesBackInIdOrder)
{
    Table table;
    for (EntryId id = 1; id <= 5; ++id)
        table.emplace(id, std::to_string(id));
    Table::Journal journal;
    table.RecordInto(&journal);
    table.erase(2);
    table.at(4) = "changed";
    table.emplace(6, "6");
    table.RecordInto(nullptr);
    Table::Journal redo = table.Restore(std::move(journal));
    EXPECT_EQ(InOrder(table), (Entries {{1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}, {5, "5"}}));
    table.Restore(std::move(redo));
    EXPECT_EQ(InOrder(table), (Entries {{1, "1"}, {3, "3"}, {4, "changed"}, {5, "5"}, {6, "6"}}));
    Table const copy = table;
    EXPECT_EQ(InOrder(copy), InOrder(table));
}

}  // namespace
