#pragma once

#include <string>
#include <vector>

#include "RootFixture.h"
#include "SecondsText.h"
#include "kelcore/utility/StringConversion.h"
#include "model/HostModel.h"

namespace objectmodeltest {

// The library as the host starts it, with the timeline fixture open: the sequence "Edit" (25
// frames per second; V1 with clips at 0-2 s and 2-4 s, an empty V2, A1 with a clip at 0-4 s
// and an empty narration track) shown in the timeline, as the script global `s`.
class TimelineProjectTest : public RootTest {
protected:
    static constexpr std::int64_t kSecond = 254016000000;

    void SetUp() override
    {
        RootTest::SetUp();
        host::SimulatedHost::OpenProjectText(FixtureText("timeline.json"));
        ASSERT_EQ(Eval("var s = kod.project.sequence; s.name"), "Edit");
        host::HostLog::Instance().Clear();
    }

    static host::model::ProjectState const& State() { return *host::model::HostModel::Instance().Project(); }
    static host::model::Sequence const& Edited() { return State().sequences.at(State().project.sequences.at(0)); }
    // Changes the sequence in the model, as the host would behind the script's back.
    template <class Change>
    static void AdjustEdited(Change change)
    {
        host::model::HostModel::Instance().Adjust(
            [&](host::model::ProjectState& state) { change(state.sequences.at(state.project.sequences.at(0))); });
    }
    static std::vector<std::string> TrackNames(host::model::MediaKind media)
    {
        std::vector<std::string> names;
        for (host::model::EntryId id : Edited().TracksOf(media))
            names.push_back(kelcore::utility::UTF16toStdString(State().tracks.at(id).name));
        return names;
    }
    // "start-end" in seconds of each item of the track, in order.
    static std::string ItemSpans(host::model::MediaKind media, std::size_t track)
    {
        std::string spans;
        for (host::model::EntryId id : State().tracks.at(Edited().TracksOf(media).at(track)).items) {
            host::model::TrackItem const& item = State().items.at(id);
            spans += (spans.empty() ? "" : " ") + SecondsText(item.start) + "-" + SecondsText(item.end);
        }
        return spans;
    }
};

}  // namespace objectmodeltest
