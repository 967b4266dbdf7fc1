/*
 * Drives the simulated editing host through a series of timeline edits and reports the first one
 * that leaves the project broken. Open loads a project and resets what outlives a run; it has to
 * come before Run, because the steps and the checks dereference the host's current project. Run
 * lets a Stepper draw one operation after another, with its arguments, from the caller's Choices,
 * and calls Fault before the first step and after each one. Steps reach the project both through
 * the LT and NQL calls and through the host model directly, and many arguments are out of range or
 * stale on purpose. The result is empty when no fault was found, otherwise a trace of the steps
 * taken followed by the fault.
 */
#include "TimelineSteps.h"

#include <unistd.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "app/SimulatedHost.h"
#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/AddItems.h"
#include "lt/ClipSpeed.h"
#include "lt/MasterClip.h"
#include "lt/ProjectActions.h"
#include "lt/ProjectFiles.h"
#include "lt/ScriptEditing.h"
#include "lt/SequenceActions.h"
#include "lt/SmartTrimManager.h"
#include "lt/TrackItemChanges.h"
#include "lt/TrackItemEdits.h"
#include "mk/IMasterClip.h"
#include "mk/IProjectItem.h"
#include "mk/MediaType.h"
#include "mk/IProject.h"
#include "mk/ISequence.h"
#include "mk/ITrack.h"
#include "mk/ITrackItem.h"
#include "mk/TrackItemSelectionFactory.h"
#include "mk/views/SelectionViews.h"
#include "mk/views/Views.h"
#include "model/HostModel.h"
#include "model/ParameterEdits.h"
#include "model/ParameterTypes.h"
#include "model/ProjectFile.h"
#include "model/TimelineCheck.h"
#include "model/TimelineEdits.h"
#include "nr/ITransitionModule.h"
#include "nr/ModuleViews.h"
#include "nql/ImportFiles.h"
#include "nql/ScriptTimeline.h"

namespace timelinesteps {
namespace {

using host::model::EntryId;
using host::model::HostModel;
using host::model::kNoEntry;
using host::model::ProjectState;
using kelmediatypes::TickTime;

// Ticks in a second, the unit of the times in kSmallProject too: its cut at 508032000000 lies at 2
// s, under a transition from 1.5 s to 2.5 s. It divides evenly by 25 and 50, so whole and half
// frames at 25 fps are exact.
constexpr std::int64_t kSecond = 254016000000;
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Two video tracks (two clips meeting under a transition, then a gap and a title), an audio
// track with a keyframed volume, and an empty narration track.
char const kSmallProject[] = R"json({
 "format": "vn-project", "version": 1, "name": "Small",
 "clips": [
  {"key": "a", "name": "A.mov", "media": [{"path": "/media/A.mov"}]},
  {"key": "b", "name": "B.mov", "media": [{"path": "/media/B.mov"}], "duration": 1270080000000},
  {"key": "t", "name": "Title", "media": [{"title": "Hello"}]},
  {"key": "s", "name": "Still.png", "media": [{"path": "/media/Still.png"}]}
 ],
 "sequences": [{
  "name": "Edit", "videoFrameRate": [25, 1],
  "videoTracks": [
   {"name": "V1", "items": [
    {"kind": "clip", "clip": "a", "start": 0, "end": 508032000000,
     "components": [{"name": "Opacity", "id": 7, "params": [{"name": "Opacity", "type": 2,
      "keyframes": [{"time": 0, "value": 0.0}, {"time": 254016000000, "value": 100.0, "interpolation": "hold"}]}]}]},
    {"kind": "transition", "start": 381024000000, "end": 635040000000},
    {"kind": "clip", "clip": "b", "start": 508032000000, "end": 1016064000000, "mediaIn": 127008000000},
    {"kind": "gap", "start": 1016064000000, "end": 1270080000000},
    {"kind": "clip", "clip": "t", "start": 1270080000000, "end": 1524096000000}]},
   {"name": "V2", "items": []}
  ],
  "audioTracks": [
   {"name": "A1", "items": [{"kind": "clip", "clip": "a", "start": 0, "end": 1016064000000,
     "components": [{"name": "Volume", "id": 8, "params": [{"name": "Clip Volume", "type": 2,
      "keyframes": [{"time": 0, "value": 0.0}, {"time": 127008000000, "value": -6.0}]}]}]}]},
   {"name": "Narration", "role": "narration"}
  ]
 }],
 "activeSequence": 0
})json";

// Media files for the imports, made once in a folder of their own and removed at exit.
class MediaFiles {
public:
    // The process id in the folder name keeps processes that run side by side from removing each
    // other's files.
    MediaFiles() : mFolder(std::filesystem::temp_directory_path() / ("vn-timeline-steps-" + std::to_string(getpid())))
    {
        // A folder that already exists is no error here, so one left behind under the same process
        // id is simply reused.
        std::filesystem::create_directories(mFolder);
        for (char const* name : {"Clip.mov", "Tone.wav", "Photo.png"})
            std::ofstream(mFolder / name) << "media";
    }
    ~MediaFiles()
    {
        // The overload with an error code reports a file system failure there instead of throwing,
        // which would end the program if it left a destructor.
        std::error_code ignored;  // what is left goes with the temporary folder
        std::filesystem::remove_all(mFolder, ignored);
    }
    // A file that imports, one that names nothing, one of no media kind, or the folder itself.
    kelcore::UTF16String Path(std::size_t choice) const
    {
        // The modulo keeps a larger choice inside the table. The last name puts a file where a
        // folder would have to be, so that path cannot exist as long as Clip.mov is a regular
        // file.
        static char const* const kNames[] = {"Clip.mov", "Tone.wav", "Photo.png", "Missing.mov", "", "Clip.mov/x"};
        std::filesystem::path const path = mFolder / kNames[choice % std::size(kNames)];
        return kelcore::utility::UTF8to16(path.string());
    }
    // Has to match the length of kNames in Path: a smaller number would leave the last names
    // undrawn, a larger one would wrap round and favour the first.
    static constexpr std::size_t kChoices = 6;

private:
    std::filesystem::path mFolder;
};

MediaFiles const& Media()
{
    // Made on the first call, so a process whose steps never draw an import path writes nothing to
    // disk. The destructor runs at normal exit only.
    static MediaFiles const files;
    return files;
}

// Names as scripts hand them over: ordinary, empty, too long, with a line break.
kelcore::UTF16String Name(std::size_t choice)
{
    switch (choice % 4) {
    case 0:
        return u"Cuts";
    case 1:
        return u"";
    case 2:
        return kelcore::UTF16String(300, u'n');
    default:
        return u"two\nlines";
    }
}

// The clipboard of the timeline's copy and paste.
std::vector<host::model::ClipboardItem>& Clipboard()
{
    // Allocated and never deleted, so no destructor runs for it at exit. It is shared by all runs
    // in the process and lies outside the project state, which is why Open empties it.
    static auto* clipboard = new std::vector<host::model::ClipboardItem>;
    return *clipboard;
}

// The host's clip-speed dialog answered with the step's values.
class SpeedAnswer : public LT::ClipSpeedDialog {
public:
    SpeedAnswer(double speed, std::int64_t duration, bool reverse)
        : mSpeed(speed), mDuration(duration), mReverse(reverse)
    {
    }
    // Only speed, duration and reverse are written; the other values passed by reference keep what
    // the caller put in them. Nothing is checked, so NaN or a negative duration goes straight
    // through.
    bool DoClipSpeedDialog(TVN::Commander*, kelcore::classref::InterfaceRef<MK::IProject>, double& speed, bool&,
        TickTime& duration, TickTime const&, bool&, bool&, bool& reverse, bool&, bool&, bool&, bool, bool,
        bool) override
    {
        speed = mSpeed;
        duration = TickTime(mDuration);
        reverse = mReverse;
        return true;
    }

private:
    double mSpeed;
    std::int64_t mDuration;
    bool mReverse;
};

// Turns draws into edits. It keeps no copy of the project: each step looks up the active sequence,
// its tracks and its items anew, since the step before may have changed them. The selection and
// the player position live in the project and carry over from step to step.
class Stepper {
public:
    // Choices is held by reference and must outlive the Stepper. The code relies on Pick(n)
    // returning a value below n, and the methods avoid calling it with 0.
    explicit Stepper(Choices& choices) : mChoices(choices) {}

    // One step; its description.
    std::string Step()
    {
        using Op = std::string (Stepper::*)();
        // Select stands twice among the 31 entries, so it is drawn more readily; many other steps
        // work on the selection and have little to do without one. Inserting or reordering entries
        // changes which steps a given series of draws stands for.
        static Op const kOps[] = {&Stepper::Playhead, &Stepper::Razor, &Stepper::Select, &Stepper::Select,
            &Stepper::Deselect, &Stepper::Copy, &Stepper::Paste, &Stepper::Lift, &Stepper::Slide, &Stepper::Roll,
            &Stepper::Slip, &Stepper::Move, &Stepper::Trim, &Stepper::Remove, &Stepper::RippleDelete, &Stepper::Add,
            &Stepper::Transition, &Stepper::Speed, &Stepper::AddTracks, &Stepper::RemoveTracks, &Stepper::Undo,
            &Stepper::Redo, &Stepper::Keyframe, &Stepper::SmartTrim, &Stepper::NewBin, &Stepper::Import,
            &Stepper::ImportToSequence, &Stepper::ClipPoints, &Stepper::ScriptTransition, &Stepper::ScriptTrim,
            &Stepper::ScriptPlayhead};
        return (this->*kOps[mChoices.Pick(std::size(kOps))])();
    }

private:
    // Dereferences the project without a test, so one must be open.
    static ProjectState const& State() { return *HostModel::Instance().Project(); }
    static EntryId Sequence() { return State().project.activeSequence; }
    static MK::ISequenceRef SequenceView() { return host::views::ViewOfSequence(Sequence()); }
    static MK::ITrackItemSelectionRef Selection() { return host::views::ViewOfSequenceSelection(Sequence()); }

    // A time in ticks: mostly on or near the timeline, sometimes hostile.
    std::int64_t Time()
    {
        // Besides the extremes, these are times that matter on a timeline: one frame at 25 fps,
        // and 2.5 s, where the transition of kSmallProject ends. Near kMax and kMin, adding even a
        // short duration can overflow in code that does not guard against it.
        static std::int64_t const kTimes[] = {0, 1, -1, kSecond / 25, kSecond / 2, kSecond, 5 * kSecond / 2,
            5 * kSecond, 12 * kSecond, 100 * kSecond, -5 * kSecond, kMax, kMin, kMax / 2, kMax - 1};
        if (mChoices.Pick(3) == 0)
            return kTimes[mChoices.Pick(std::size(kTimes))];
        // Steps of half a frame at 25 fps, from -20 s to 19.98 s. A draw of 1075 gives 21.5 s - 20
        // s = 1.5 s, on a frame boundary at half-second precision, while 1001 gives 0.02 s, in the
        // middle of a frame.
        return static_cast<std::int64_t>(mChoices.Pick(80 * 25)) * (kSecond / 50) - 20 * kSecond;
    }
    // An index into a list of that size: mostly in it, sometimes just past it or far off.
    std::int64_t Index(std::size_t size)
    {
        // Three of the six outcomes stay in the list. For a size of 3 they give 0 to 2, and the
        // others give 3, -1 or a value of kFar.
        switch (mChoices.Pick(6)) {
        case 0:
            return static_cast<std::int64_t>(size);
        case 1:
            return -1;
        case 2: {
            // Values around the 32-bit limits show up differently once a caller narrows them: 1 <<
            // 32 becomes 0 as an unsigned int, and kMax becomes 4294967295.
            static std::int64_t const kFar[] = {kMax, kMin, 4294967295, std::int64_t {1} << 32, 95};
            return kFar[mChoices.Pick(std::size(kFar))];
        }
        default:
            // An empty list must not reach Pick(0); the 0 returned for it is itself one past the
            // end.
            return size == 0 ? 0 : static_cast<std::int64_t>(mChoices.Pick(size));
        }
    }
    // An offset from one track to another: mostly near, sometimes far off.
    std::int64_t TrackOffset()
    {
        // The 0 is listed twice to make staying on the same track more likely.
        static std::int64_t const kOffsets[] = {0, 0, 1, -1, 2, -2, 5, kMax, kMin};
        return kOffsets[mChoices.Pick(std::size(kOffsets))];
    }
    bool Flag() { return mChoices.Pick(2) == 1; }

    // Video tracks first, then audio tracks, as a copy that stays valid while a step edits the
    // project. If there is no active sequence, at() throws, and Run reports that as the step's
    // failure.
    std::vector<EntryId> Tracks() const
    {
        host::model::Sequence const& sequence = State().sequences.at(Sequence());
        std::vector<EntryId> tracks = sequence.videoTracks;
        tracks.insert(tracks.end(), sequence.audioTracks.begin(), sequence.audioTracks.end());
        return tracks;
    }
    // An item of some track, or an id of none (a removed item, say).
    EntryId Item()
    {
        std::vector<EntryId> const tracks = Tracks();
        // One outcome in ten, or a sequence without tracks, gives an id handed out earlier, which
        // may be gone by now. Before any has been remembered the answer is kNoEntry, so callers
        // must cope with both.
        if (tracks.empty() || mChoices.Pick(10) == 0)
            return mRemoved.empty() ? kNoEntry : mRemoved[mChoices.Pick(mRemoved.size())];
        std::vector<EntryId> const& items = State().tracks.at(tracks[mChoices.Pick(tracks.size())]).items;
        if (items.empty())
            return kNoEntry;
        EntryId const id = items[mChoices.Pick(items.size())];
        // Ids are stored while their items still exist; a later step can make them stale. The
        // limit keeps the first 64 draws, repeats included, and ignores the rest.
        if (mRemoved.size() < 64)
            mRemoved.push_back(id);  // it may be gone later
        return id;
    }
    // For the trace only, and rounded to six decimals: a time of one tick prints as 0.000000, and
    // kMax cannot be told from kMax - 1.
    static std::string Seconds(std::int64_t ticks) { return std::to_string(static_cast<double>(ticks) / kSecond); }

    // The timeline panel's edits of the shown sequence, as one undo step each.
    static void EditShown(std::function<bool(HostModel&, ProjectState&)> const& change)
    {
        // The edit functions need the model as well as the state, so both are passed on. The bool
        // that change returns goes to Edit as it is.
        HostModel& model = HostModel::Instance();
        model.Edit([&](ProjectState& state) { return change(model, state); });
    }

    std::string Playhead()
    {
        std::int64_t const at = Time();
        LT::SequenceActions::SetSequencePlayerPosition(SequenceView(), TickTime(at));
        return "playhead " + Seconds(at);
    }
    std::string Razor()
    {
        // The cut time is the sequence's player position, read inside the edit, so this step makes
        // no draw of its own and depends on where earlier steps left the playhead.
        EditShown([](HostModel& model, ProjectState& state) {
            return host::model::RazorAt(model, state, Sequence(), state.sequences.at(Sequence()).playerPosition);
        });
        return "razor";
    }
    std::string Select()
    {
        EntryId const item = Item();
        // Changed through Adjust, not Edit as in EditShown. The selection grows from one Select to
        // the next until something clears it.
        HostModel::Instance().Adjust([item](ProjectState& state) {
            auto& selection = state.sequences.at(state.project.activeSequence).selection;
            // An id that is stale or kNoEntry is dropped here, and one already selected is not
            // added again, so this step never puts a missing item or a duplicate into the
            // selection. The trace names the id either way.
            if (state.items.find(item) != state.items.end()
                && std::find(selection.begin(), selection.end(), item) == selection.end())
                selection.push_back(item);
        });
        return "select " + std::to_string(item);
    }
    std::string Deselect()
    {
        HostModel::Instance().Adjust(
            [](ProjectState& state) { host::model::SelectAllItems(state, state.project.activeSequence, false); });
        return "deselect";
    }
    std::string Copy()
    {
        // Replaces the earlier clipboard, with an empty one if nothing is selected.
        Clipboard() = host::model::CopySelectedItems(State(), Sequence());
        return "copy";
    }
    std::string Paste()
    {
        // Pastes at the player position. Before any Copy the clipboard is empty, and PasteItems is
        // called with it all the same.
        EditShown([](HostModel& model, ProjectState& state) {
            return host::model::PasteItems(
                model, state, Sequence(), Clipboard(), state.sequences.at(Sequence()).playerPosition);
        });
        return "paste";
    }
    std::string Lift()
    {
        // Removes the selection through the model directly, where Remove goes through
        // LT::SequenceActions.
        EditShown([](HostModel& model, ProjectState& state) {
            return host::model::RemoveSelectedItems(model, state, Sequence());
        });
        return "lift";
    }
    std::string Slide()
    {
        // Drawn into a local first because the trace needs the same value that the call gets.
        std::int64_t const by = Time();
        LT::SequenceActions::SlideItems(SequenceView(), Selection(), TickTime(by), Flag());
        return "slide " + Seconds(by);
    }
    std::string Roll()
    {
        std::int32_t const edge = static_cast<std::int32_t>(mChoices.Pick(3));
        std::int64_t const by = Time();
        LT::SequenceActions::RollItems(SequenceView(), Selection(), edge, TickTime(by), Flag());
        return "roll " + std::to_string(edge) + " " + Seconds(by);
    }
    std::string Slip()
    {
        std::int64_t const by = Time();
        LT::SequenceActions::SlipItems(SequenceView(), Selection(), TickTime(by), Flag());
        return "slip " + Seconds(by);
    }
    std::string Move()
    {
        // The three draws are separate statements so that their order is fixed; the order in which
        // a call's arguments are evaluated is not. The same sequence is both source and target, so
        // items move within it.
        std::int64_t const by = Time();
        std::int64_t const video = TrackOffset();
        std::int64_t const audio = TrackOffset();
        LT::SequenceActions::MoveItems(SequenceView(), SequenceView(), Selection(), TickTime(by), video, audio, false,
            false, true, true, false, true, false, MK::ICompoundActionRef());
        return "move " + Seconds(by) + " " + std::to_string(video) + " " + std::to_string(audio);
    }
    std::string Trim()
    {
        std::int32_t const edge = static_cast<std::int32_t>(mChoices.Pick(3));
        std::int64_t const by = Time();
        bool const stretch = Flag();
        LT::SequenceActions::TrimItems(SequenceView(), Selection(), edge, TickTime(by), false, false, stretch, false,
            false, false, MK::ICompoundActionRef());
        return "trim " + std::to_string(edge) + " " + Seconds(by) + (stretch ? " stretch" : "");
    }
    std::string Remove()
    {
        // Picks between closing the gap and leaving it, and is the only draw here; what is removed
        // depends on the selection built up so far.
        bool const ripple = Flag();
        LT::SequenceActions::RemoveItems(
            SequenceView(), Selection(), true, true, ripple, host::views::ViewOfProject(State().project.id));
        return ripple ? "remove rippling" : "remove";
    }
    std::string RippleDelete()
    {
        // Item does not look for gaps, so the call also gets clips, transitions and ids that no
        // longer exist.
        EntryId const item = Item();
        LT::SequenceActions::RippleDeleteEmptyItem(SequenceView(), host::views::ViewOfTrackItem(item));
        return "ripple delete " + std::to_string(item);
    }
    std::string Add()
    {
        std::vector<EntryId> const& clips = State().project.masterClips;
        if (clips.empty())
            return "add: no clips";
        // The id is copied out of the list before the edit, so nothing below depends on the list
        // staying as it is.
        EntryId const clip = clips[mChoices.Pick(clips.size())];
        std::int64_t const at = Time();
        // One index serves for both the video and the audio track. kSmallProject opens with two of
        // each, so even a 2, which Index counts as inside, is past the last track until more are
        // added.
        std::int64_t const track = Index(3);
        bool const insert = Flag();
        // The view is kept because the selection takes its frame rate from the same sequence that
        // the clip is then added to.
        MK::ISequenceRef const sequence = SequenceView();
        MK::ITrackItemSelectionRef const selection = MK::TrackItemSelectionFactory::CreateSelection(
            host::views::ViewOfMasterClip(clip), sequence->GetFrameRate(), {}, false, {}, true);
        LT::SequenceActions::AddItems(sequence, selection, TickTime(at), track, track, insert, false, false, true,
            false, LT::TimeRangeList(), false, false, MK::ICompoundActionRef(), false, false);
        return "add " + std::to_string(clip) + " at " + Seconds(at) + " on " + std::to_string(track)
            + (insert ? " inserting" : "");
    }
    std::string Transition()
    {
        std::vector<EntryId> const tracks = Tracks();
        if (tracks.empty())
            return "transition: no tracks";
        EntryId const track = tracks[mChoices.Pick(tracks.size())];
        // Starts as a free time and, in three of four outcomes, snaps to the start or end of an
        // existing item. That item may lie on another track than the one drawn, so the edge need
        // not be a cut there. A stale id finds nothing and leaves the free time.
        std::int64_t edge = Time();
        EntryId const item = Item();
        if (item != kNoEntry && mChoices.Pick(4) != 0)
            if (host::model::TrackItem const* found = HostModel::Instance().FindItem(item))
                edge = Flag() ? found->start : found->end;
        std::int64_t const duration = Time();
        // Gives 0, 0.25, 0.5, 0.75 or 1.
        float const alignment = static_cast<float>(mChoices.Pick(5)) / 4.0f;
        host::model::EffectModule const* module = nullptr;
        // The loop runs on after a match, so the last transition module of either kind is used.
        // Its kind is not compared with the track's, so a video track can be given an audio
        // transition.
        for (host::model::EffectModule const& candidate : HostModel::Instance().Modules().modules)
            if (candidate.kind == host::model::ModuleKind::kVideoTransition
                || candidate.kind == host::model::ModuleKind::kAudioTransition)
                module = &candidate;
        if (!module)
            return "transition: no module";
        LT::SequenceActions::ApplyTransition(SequenceView(), host::views::ViewOfTrack(track),
            kelcore::classref::QueryInterfaceRef<NR::ITransitionModule>(host::views::ViewOfModule(module->id)),
            TickTime(edge), TickTime(duration), alignment, false, true, false);
        return "transition at " + Seconds(edge) + " for " + Seconds(duration);
    }
    std::string Speed()
    {
        // Ordinary speeds mixed with zero, a negative, NaN and magnitudes that overflow or vanish
        // when a duration is multiplied or divided by them. In the trace 1e-300 prints as
        // 0.000000, just like 0.
        static double const kSpeeds[]
            = {0.5, 1, 2, 0, -1, 1e300, std::numeric_limits<double>::quiet_NaN(), 1e-300, 100, 0.01};
        double const speed = kSpeeds[mChoices.Pick(std::size(kSpeeds))];
        std::int64_t const duration = Time();
        // Lives on the stack and is passed by address, so it serves for this one call. Whether the
        // speed was reversed does not appear in the trace.
        SpeedAnswer answer(speed, duration, Flag());
        LT::DoClipSpeed(
            nullptr, host::views::ViewOfProject(State().project.id), SequenceView(), Selection(), true, &answer);
        return "speed " + std::to_string(speed) + " for " + Seconds(duration);
    }
    std::string AddTracks()
    {
        // As an unsigned value a drawn -1 becomes 18446744073709551615 and kMin becomes
        // 9223372036854775808, so the call can be asked for absurd amounts.
        std::uint64_t const video = static_cast<std::uint64_t>(Index(2));
        std::uint64_t const audio = static_cast<std::uint64_t>(Index(2));
        LT::SequenceActions::AddTracks(SequenceView(), video, mChoices.Pick(3), audio,
            static_cast<NF::AudioChannelType>(mChoices.Pick(4)), mChoices.Pick(3), static_cast<std::uint64_t>(Index(2)),
            NF::kAudioChannelType_Stereo, mChoices.Pick(3));
        return "add tracks " + std::to_string(video) + " " + std::to_string(audio);
    }
    std::string RemoveTracks()
    {
        std::uint32_t const removal = static_cast<std::uint32_t>(mChoices.Pick(4));
        // The trace shows this first kind and index only; the second pair is drawn inside the call
        // and not recorded.
        std::uint64_t const index = static_cast<std::uint64_t>(Index(3));
        LT::SequenceActions::RemoveTracks(SequenceView(), removal, index, static_cast<std::uint32_t>(mChoices.Pick(4)),
            static_cast<std::uint64_t>(Index(3)), 0, 0, true);
        return "remove tracks " + std::to_string(removal) + " " + std::to_string(index);
    }
    std::string Undo()
    {
        // Called without asking whether there is anything to undo, so it also runs as the very
        // first step.
        LT::Undo(host::views::ViewOfProject(State().project.id));
        return "undo";
    }
    std::string Redo()
    {
        LT::Redo(host::views::ViewOfProject(State().project.id));
        return "redo";
    }
    // A parameter's value at a time, as the component layer writes it.
    std::string Keyframe()
    {
        EntryId const item = Item();
        host::model::TrackItem const* const found = HostModel::Instance().FindItem(item);
        // Covers a stale id, which finds no item, and an item without components, for which Pick
        // would be called with 0.
        if (!found || found->components.empty())
            return "keyframe: no component";
        // The component's id is copied here, so the edit below looks everything up in the state it
        // is given and does not use the item pointer.
        EntryId const component = found->components[mChoices.Pick(found->components.size())];
        std::int64_t const at = Time();
        bool const animate = Flag();
        // Whole numbers from -100 to 100; a draw of 150 gives 50.
        double const value = static_cast<double>(mChoices.Pick(201)) - 100.0;
        HostModel::Instance().Edit([&](ProjectState& state) {
            // Only the component's first parameter is written. If there is none, the edit returns
            // false without having changed anything.
            host::model::Parameter* const parameter = host::model::ParameterIn(state, component, 0);
            if (!parameter)
                return false;
            // Without animate the parameter keeps the mode it has, whether it already varies over
            // time or not.
            bool changed = animate && host::model::SetTimeVarying(*parameter, true, at);
            host::model::ParameterValue written(host::model::ValueWidth(parameter->type), value);
            // SetValueAt stands before the || so that it runs each time; with changed first, a
            // successful SetTimeVarying would skip the write.
            changed = host::model::SetValueAt(*parameter, at, written, kSecond / 100) || changed;
            return changed;
        });
        return "keyframe " + std::to_string(component) + " at " + Seconds(at);
    }

    // Smart trim proposes a section of a clip, which is selected and trimmed out with the rest of
    // the selection's.
    std::string SmartTrim()
    {
        EntryId const item = Item();
        std::int64_t const from = static_cast<std::int64_t>(mChoices.Pick(9));
        // Pick(9 - from) keeps the end at 9 or less and above the start: from 2 with a draw of 3
        // gives 6, and from 8 can only give 9. The last tenth of the clip is therefore never part
        // of the section.
        std::int64_t const to = from + 1 + static_cast<std::int64_t>(mChoices.Pick(9 - from));
        std::int64_t start = 0;
        std::int64_t end = 0;
        // If the item is missing or not a clip, nothing is set and start and end stay 0. The trim
        // below still runs on whatever is selected.
        HostModel::Instance().Adjust([&](ProjectState& state) {
            auto const found = state.items.find(item);
            if (found == state.items.end() || found->second.kind != MK::kTrackItemType_Clip)
                return;
            // Tenths of the clip, as an analysis of it would find them.
            std::int64_t const tenth = (found->second.end - found->second.start) / 10;
            // For a clip from 0 to 2 s a tenth is 50803200000 ticks, so tenths 2 to 6 give a
            // section from 0.4 s to 1.2 s. A clip shorter than 10 ticks has a tenth of 0 and gets
            // an empty section.
            start = found->second.start + from * tenth;
            end = found->second.start + to * tenth;
            found->second.smartTrimValid = true;
            found->second.smartTrimSections
                = {{HostModel::Instance().NewId(), start, end, u"shake", u"Shaky", true, false}};
            // The trim works on the selection, so the clip has to be in it, though only once.
            auto& selection = state.sequences.at(state.project.activeSequence).selection;
            if (std::find(selection.begin(), selection.end(), item) == selection.end())
                selection.push_back(item);
        });
        LT::SmartTrim::GetSmartTrimManagerInstance()->TrimSelectedSections(
            Selection(), host::views::ViewOfProject(State().project.id), false);
        return "smart trim " + std::to_string(item) + " " + Seconds(start) + "-" + Seconds(end);
    }

    // The project's rows: bins, imports and master clips' in and out points.
    std::string NewBin()
    {
        std::vector<EntryId> bins;
        for (auto const& [id, item] : State().projectItems)
            if (item.kind == host::model::ProjectItemKind::kBin)
                bins.push_back(id);
        // With no bins, or in one outcome of eight, the parent is a track item's id, a stale one
        // or kNoEntry, so CreateBin is also called with something that is not a bin.
        EntryId const parent = bins.empty() || mChoices.Pick(8) == 0 ? Item() : bins[mChoices.Pick(bins.size())];
        kelcore::UTF16String const name = Name(mChoices.Pick(4));
        LT::ProjectActions::CreateBin(
            host::views::ViewOfProject(State().project.id), host::views::ViewOfProjectItem(parent), name);
        return "new bin in " + std::to_string(parent);
    }
    std::vector<kelcore::UTF16String> Paths()
    {
        std::vector<kelcore::UTF16String> paths;
        // Draws none, one or two paths; an empty list is passed on like any other, and the same
        // path can come twice.
        for (std::size_t count = mChoices.Pick(3); count > 0; --count)
            paths.push_back(Media().Path(mChoices.Pick(MediaFiles::kChoices)));
        return paths;
    }
    std::string Import()
    {
        std::vector<kelcore::UTF16String> const paths = Paths();
        NQL::NQLImportFiles(paths, false);
        return "import " + std::to_string(paths.size());
    }
    std::string ImportToSequence()
    {
        std::vector<kelcore::UTF16String> const paths = Paths();
        unsigned int const mode = static_cast<unsigned int>(mChoices.Pick(4));
        // Narrowed to 32 bits, so -1 and kMax both become 4294967295, while kMin and 1 << 32
        // become 0 and land on the first track after all.
        unsigned int const video = static_cast<unsigned int>(Index(3));
        unsigned int const audio = static_cast<unsigned int>(Index(3));
        NQL::AutomateImportedFilesToSequence(paths, mode, video, audio, NQL::FileRangeMap());
        return "import " + std::to_string(paths.size()) + " to the sequence, mode " + std::to_string(mode) + " on "
            + std::to_string(video) + " " + std::to_string(audio);
    }
    std::string ClipPoints()
    {
        std::vector<EntryId> const& clips = State().project.masterClips;
        if (clips.empty())
            return "clip points: no clips";
        // The id comes from the current clip list, so unlike Item this does not draw stale ids.
        LT::MasterClip clip(host::views::ViewOfMasterClip(clips[mChoices.Pick(clips.size())]));
        TickTime const at(Time());
        kelcore::utility::Guid const& media
            = mChoices.Pick(3) == 0 ? MK::kMediaType_Video : (Flag() ? MK::kMediaType_Audio : MK::kMediaType_Any);
        kelmediatypes::FrameRate const rate = SequenceView()->GetFrameRate();
        LT::SplitEdit const split = Flag() ? LT::kSplitEdit_Split : LT::kSplitEdit_Linked;
        LT::Alignment const alignment = Flag() ? LT::kAlignment_Exact : LT::kAlignment_Frame;
        // Time, split and alignment are drawn before this choice; the two clearing cases use only
        // the split and the media type.
        switch (mChoices.Pick(5)) {
        case 0:
            clip.SetInPoint(media, at, split, alignment, rate, rate);
            return "clip in point " + Seconds(at.GetTicks());
        case 1:
            clip.SetOutPoint(media, at, split, alignment, rate, rate);
            return "clip out point " + Seconds(at.GetTicks());
        case 2:
            clip.SetDuration(media, at, split, alignment, rate, rate);
            return "clip duration " + Seconds(at.GetTicks());
        case 3:
            clip.ClearInPoint(media, split);
            return "clip in point cleared";
        default:
            clip.ClearOutPoint(media, split);
            return "clip out point cleared";
        }
    }

    // The automation's edits by clip name.
    kelcore::UTF16String ClipName()
    {
        std::vector<kelcore::UTF16String> names;
        // Adds one name for each item that has a child clip, so a clip used on several tracks is
        // listed several times and is drawn more readily.
        for (EntryId track : Tracks())
            for (EntryId id : State().tracks.at(track).items) {
                host::model::TrackItem const& item = State().items.at(id);
                if (item.childClip)
                    names.push_back(item.childClip->name);
            }
        // u"None" is handed over when no item has a name to give, and in one outcome of ten
        // besides.
        return names.empty() || mChoices.Pick(10) == 0 ? kelcore::UTF16String(u"None")
                                                       : names[mChoices.Pick(names.size())];
    }
    // A count of frames: mostly a few, sometimes hostile.
    std::int64_t Frames()
    {
        // 4294967295 fits an unsigned int but not the std::int32_t that ScriptTrim and
        // ScriptPlayhead cast to, where it turns into -1.
        static std::int64_t const kFrames[] = {0, 1, -1, 25, 4294967295, std::numeric_limits<std::int32_t>::max(),
            std::numeric_limits<std::int32_t>::min()};
        if (mChoices.Pick(3) == 0)
            return kFrames[mChoices.Pick(std::size(kFrames))];
        // Gives -30 to 69.
        return static_cast<std::int64_t>(mChoices.Pick(100)) - 30;
    }
    std::string ScriptTransition()
    {
        std::vector<kelcore::UTF16String> transitions;
        bool const video = Flag();
        // Here the module's kind follows the same flag that is passed to the call, unlike in
        // Transition, which takes either.
        for (host::model::EffectModule const& module : HostModel::Instance().Modules().modules)
            if (module.kind
                == (video ? host::model::ModuleKind::kVideoTransition : host::model::ModuleKind::kAudioTransition))
                transitions.push_back(module.name);
        if (transitions.empty())
            return "script transition: none installed";
        // A negative count wraps: -5 becomes 4294967291, and the trace shows that number. The two
        // clip names below are drawn independently and may be the same.
        unsigned int const frames = static_cast<unsigned int>(Frames());
        LT::LTApplyTransition(transitions[mChoices.Pick(transitions.size())], ClipName(), ClipName(), frames, video);
        return "script transition for " + std::to_string(frames) + " frames";
    }
    std::string ScriptTrim()
    {
        // Index(2) gives 0 or 1 in half of its outcomes; the rest are values past those, wrapped
        // to 32 bits.
        unsigned int const edge = static_cast<unsigned int>(Index(2));
        std::int32_t const frames = static_cast<std::int32_t>(Frames());
        NQL::TrimSelection(ClipName(), edge, frames, Flag(), Flag(), Flag(), Flag(), 1);
        return "script trim " + std::to_string(edge) + " by " + std::to_string(frames);
    }
    std::string ScriptPlayhead()
    {
        std::int32_t const frame = static_cast<std::int32_t>(Frames());
        NQL::MoveCTI(frame);
        return "script playhead " + std::to_string(frame);
    }

    Choices& mChoices;
    // Ids that Item has handed out from the tracks, whether or not they have been removed since.
    // It belongs to the Stepper, so each run starts with none.
    std::vector<EntryId> mRemoved;
};

// The rules, and the project saved and read again being the same project.
std::string Fault()
{
    // Returns an empty string when all is well. The timeline rules come first, so a broken
    // timeline is reported as such and not as a failure to save.
    HostModel& model = HostModel::Instance();
    ProjectState const& state = *model.Project();
    if (std::string const fault = host::model::TimelineFault(state); !fault.empty())
        return fault;
    std::string saved;
    try {
        saved = host::model::ProjectFile::Format(state, model);
    } catch (std::exception const& error) {
        return std::string("the project does not save: ") + error.what();
    }
    try {
        // Compares two saved texts rather than two states, so a difference that Format does not
        // write goes unnoticed. Only ProjectFileError counts as a failure to reopen; another
        // exception would pass out of Fault and of Run, which calls it outside its try block.
        if (host::model::ProjectFile::Format(host::model::ProjectFile::Parse(saved, model), model) != saved)
            return "the reopened project differs from the saved one";
    } catch (host::model::ProjectFileError const& error) {
        return std::string("the saved project does not reopen: ") + error.what();
    }
    return {};
}

}  // namespace

void Open(Start start)
{
    // The clipboard outlives a project, and without this a run could paste what an earlier run had
    // copied, making its result depend on the order of runs.
    Clipboard().clear();
    host::HostLog::Instance().Clear();  // what one run's steps called is no concern of the next
    if (start == Start::kDemo)
        host::SimulatedHost::OpenDemoProject();
    else
        host::SimulatedHost::OpenProjectText(kSmallProject);
}

std::string Run(Choices& choices, std::size_t steps)
{
    Stepper stepper(choices);
    std::string trace;
    // A fault found here belongs to the project as it was opened, not to a step.
    if (std::string const fault = Fault(); !fault.empty())
        return "before any step: " + fault;
    // Ends early once the choices are used up, so steps is an upper limit.
    for (std::size_t i = 0; i < steps && !choices.Done(); ++i) {
        try {
            // If Step throws, its description is never returned: the trace then ends with the last
            // step that completed, and the one that threw is known only by its error.
            trace += stepper.Step() + "\n";
        } catch (std::exception const& error) {
            return trace + "-> the step threw: " + error.what();
        }
        // Checked after each step, so the last line of the trace names the step after which the
        // fault appeared.
        if (std::string const fault = Fault(); !fault.empty())
            return trace + "-> " + fault;
    }
    return {};
}

}  // namespace timelinesteps
