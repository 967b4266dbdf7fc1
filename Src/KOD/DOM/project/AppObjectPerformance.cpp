/*
 * Switches the host's performance logging through an entry in its debug database and hands the
 * collected data to scripts as lists of text. Enabling writes the entry and then registers the
 * reading members; disabling takes them away before it clears the entry. The on/off state is not
 * kept in the object but read from the database each time. The getters share one helper and differ
 * only in the collection they name and the form of the text.
 */
#include "DOM/project/AppObject.h"

#include "DOM/MemberRows.h"
#include "kelcore/debug/DebugDatabase.h"
#include "yrl/AutomationDataCollector.h"

namespace KVR::DOM {

namespace {

// The key is the host's, spelled as the host spells it.
char const kPerformanceLoggingKey[] = "Automation.PerfomanceLogging";
// Written as text, and read back as a bool by IsPerformanceLoggingEnabled.
char const kOn[] = "true";
char const kOff[] = "false";

UTF16String const kPlaybackStatistics = u"PlayerFramewell.Statistics";
UTF16String const kRunningStatistics = u"PlayerFramewell.RunningStatistics";
UTF16String const kRenderInfo = u"RenderInfo";
UTF16String const kPairSeparator = u":";

// The members that read the data exist only while logging is on.
MemberRow<AppObject> const kPerformanceRows[] = {
    {u"getPlaybackStats", Method<&AppObject::GetPlaybackStats>()},
    {u"getPlaybackDogEarDump", Method<&AppObject::GetPlaybackDogEarDump>()},
    {u"getRenderPerformanceData", Method<&AppObject::GetRenderPerformanceData>()},
    {u"clearPerformanceData", Method<&AppObject::ClearPerformanceData>()},
};

enum class PairText { kNameAndValue, kValue };

// Turns one named collection into texts in its own order. A pair of "frames" and "12" gives
// "frames:12" with kNameAndValue and "12" with kValue. An unknown name gives an empty list, just
// like a collection without pairs.
std::vector<UTF16String> CollectionTexts(UTF16String const& name, PairText form)
{
    std::vector<UTF16String> texts;
    // Held in a local object, so the iterator found below stays valid through the loop.
    YRL::AutomationDataCollector::Collection const collection
        = YRL::AutomationDataCollector::Instance().GetCollection();
    auto const found = collection.find(name);
    if (found == collection.end())
        return texts;
    texts.reserve(found->second.size());
    for (auto const& pair : found->second)
        texts.push_back(form == PairText::kValue ? pair.second : pair.first + kPairSeparator + pair.second);
    return texts;
}

}  // namespace

bool AppObject::EnablePerformanceLogging()
{
    kelcore::debug::DebugDatabase::Instance().SetEntry(kPerformanceLoggingKey, kOn);
    RegisterRows(*this, kPerformanceRows);
    // Reads the entry back, so the answer tells whether the write took effect.
    return IsPerformanceLoggingEnabled();
}

bool AppObject::DisablePerformanceLogging()
{
    for (MemberRow<AppObject> const& row : kPerformanceRows)
        UnregisterItem(UTF16String(row.Name()));
    kelcore::debug::DebugDatabase::Instance().SetEntry(kPerformanceLoggingKey, kOff);
    return !IsPerformanceLoggingEnabled();
}

bool AppObject::IsPerformanceLoggingEnabled() const
{
    // A missing entry counts as off.
    return kelcore::debug::DebugDatabase::Instance().GetEntryAs<bool>(kPerformanceLoggingKey, false);
}

std::vector<UTF16String> AppObject::GetPlaybackStats() const
{
    return CollectionTexts(kPlaybackStatistics, PairText::kNameAndValue);
}

std::vector<UTF16String> AppObject::GetPlaybackDogEarDump() const
{
    return CollectionTexts(kRunningStatistics, PairText::kValue);
}

std::vector<UTF16String> AppObject::GetRenderPerformanceData() const
{
    return CollectionTexts(kRenderInfo, PairText::kNameAndValue);
}

// Empties the whole collector, not just the three collections read here, and answers whether it is
// empty afterwards.
bool AppObject::ClearPerformanceData() const
{
    YRL::AutomationDataCollector::Instance().Clear();
    return YRL::AutomationDataCollector::Instance().GetCollection().empty();
}

}  // namespace KVR::DOM
