/*
 * Scripts switch performance logging on and off through kod and read the gathered data back as
 * text. Enabling logging makes four data members reachable on kod, and disabling it takes them
 * away again. The tests fill the shared collector directly, so a script's reads can be compared
 * with known entries.
 */
#include "RootFixture.h"
#include "kelcore/debug/DebugDatabase.h"
#include "yrl/AutomationDataCollector.h"

namespace objectmodeltest {
namespace {

class PerformanceDataTest : public RootTest {
protected:
    // The member names of kod, in id order from the first id on.
    static std::vector<std::string> RootMembers()
    {
        ObjectPtr const root = KVR::Engine::ScriptEnv::Get().GetScriptEngine()->GetScriptObject(u"kod");
        std::vector<std::string> names;
        KVR::Engine::ScriptItemMap const& map = root->GetLiveObj()->GetItemMap();
        // The walk ends at the first id without a member, so a member behind a gap would not be
        // listed.
        for (std::uint32_t id = KVR::Engine::ScriptItemMap::kIdsStartAfter + 1;; ++id) {
            KVR::Engine::ScriptItem const* const item = map.ItemFor(static_cast<int>(id));
            if (!item)
                return names;
            names.push_back(kelcore::utility::UTF16toStdString(item->Name()));
        }
    }

    static void Gather(
        kelcore::UTF16String const& collection, kelcore::UTF16String const& name, kelcore::UTF16String const& value)
    {
        YRL::AutomationDataCollector::Instance().Add(collection, name, value);
    }
};

// Entries are joined with '|' and the three lists with ';', so three empty lists read as ";;".
constexpr char const* kReadAll = "[kod.getPlaybackStats().join('|'), kod.getPlaybackDogEarDump().join('|'), "
                                 "kod.getRenderPerformanceData().join('|')].join(';')";

TEST_F(PerformanceDataTest, TheDataMembersExistWhileLoggingIsOnUnderTheirFirstIds)
{
    EXPECT_EQ(Eval("[kod.isPerformanceLoggingEnabled(), typeof kod.getPlaybackStats].join()"), "false,undefined");
    EXPECT_EQ(Eval("kod.enablePerformanceLogging()"), "true");
    // The fallback is false, so a missing entry fails this check too.
    EXPECT_TRUE(kelcore::debug::DebugDatabase::Instance().GetEntryAs<bool>("Automation.PerfomanceLogging", false));
    EXPECT_EQ(Eval("kod.isPerformanceLoggingEnabled()"), "true");
    EXPECT_EQ(Eval(kReadAll), ";;");

    // Kept for the comparison after logging goes off and on again: 30 members come first, and the
    // data members take indexes 30 to 33.
    std::vector<std::string> const first = RootMembers();
    ASSERT_EQ(first.size(), 34u);
    EXPECT_EQ(std::vector<std::string>(first.begin() + 30, first.end()),
        (std::vector<std::string> {
            "getPlaybackStats", "getPlaybackDogEarDump", "getRenderPerformanceData", "clearPerformanceData"}));

    EXPECT_EQ(Eval("kod.disablePerformanceLogging()"), "true");
    EXPECT_EQ(Eval("kod.isPerformanceLoggingEnabled()"), "false");
    EXPECT_EQ(Eval("kod.getPlaybackStats()"), "ERROR 56: No such element");
    // Enabling twice also answers true, and the comparison below shows that it neither adds
    // members a second time nor moves their ids.
    EXPECT_EQ(Eval("kod.enablePerformanceLogging() && kod.enablePerformanceLogging()"), "true");
    EXPECT_EQ(RootMembers(), first);
    EXPECT_EQ(Eval("kod.clearPerformanceData()"), "true");
}

TEST_F(PerformanceDataTest, CollectionsReadAsTextsInTheirOrderAndClear)
{
    // Entries gathered before logging is enabled are still readable afterwards. The first and
    // third lists give "name:value", so an empty name with the value "x:y" reads ":x:y"; the
    // second list gives values only.
    Gather(u"PlayerFramewell.Statistics", u"A", u"1");
    Gather(u"PlayerFramewell.Statistics", u"B", u"2");
    Gather(u"PlayerFramewell.Statistics", u"", u"x:y");
    Gather(u"PlayerFramewell.RunningStatistics", u"A", u"1");
    Gather(u"PlayerFramewell.RunningStatistics", u"B", u"2");
    Gather(u"RenderInfo", u"Segments", u"3");
    EXPECT_EQ(Eval("kod.enablePerformanceLogging()"), "true");
    EXPECT_EQ(Eval(kReadAll), "A:1|B:2|:x:y;1|2;Segments:3");
    EXPECT_EQ(Eval("kod.clearPerformanceData()"), "true");
    EXPECT_EQ(Eval(kReadAll), ";;");

    // A component that keeps its collection through a clear leaves data behind.
    YRL::AutomationDataCollector::Instance().KeepNamesOnClear(true);
    Gather(u"RenderInfo", u"Segments", u"3");
    EXPECT_EQ(Eval("kod.clearPerformanceData()"), "false");
}

}  // namespace
}  // namespace objectmodeltest
