/*
 * Plays the active sequence by moving its playhead with the host clock, and answers for the
 * monitor's view. Starting a playback posts a tick to the event loop; each live tick calls Follow,
 * which works out the position from the time since the start, and posts the next. The state sits
 * in one Monitor, with a separate generation counter that makes ticks of an ended playback
 * harmless. Open must come first, as it ties the commands to these functions; the playback report
 * goes to PerformanceData when a playback stops.
 */
#include "app/ProgramMonitor.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "app/PerformanceData.h"
#include "base/EventLoop.h"
#include "base/HostClock.h"
#include "base/Reactions.h"
#include "kelmediatypes/FrameRate.h"
#include "kelcore/messaging/Station.h"
#include "lt/MonitorMessages.h"
#include "lt/Project.h"
#include "lt/ScriptActions/AutomationDataRepository.h"
#include "lt/ScriptActions/PrimitiveData.h"
#include "lt/ScriptActions/TypeKeys.h"
#include "lt/SequencePlayer.h"
#include "mk/IProject.h"
#include "mk/IProjectSettings.h"
#include "mk/ISequence.h"
#include "mk/views/ModelView.h"
#include "mk/views/Views.h"
#include "model/HostModel.h"
#include "model/TimelineEdits.h"
#include "nql/HandlerIDs.h"
#include "tvn/Command.h"

namespace host {
namespace {

constexpr std::int32_t kPlayCommand = TVN::FourCharCode("Play");
constexpr std::int32_t kPauseCommand = 6500;
constexpr std::int32_t kStepForwardCommand = TVN::FourCharCode("StpF");
constexpr std::int32_t kStepBackwardCommand = TVN::FourCharCode("StpB");
constexpr std::int32_t kFullScreenCommand = TVN::FourCharCode("FsCm");
constexpr std::int32_t kQualityAutomaticCommand = 6173;
constexpr std::int32_t kQualityHighestCommand = 6171;
// How often a playing monitor moves the playhead on.
constexpr std::uint64_t kTickMilliseconds = 100;

// What SequencePlayer answers without a sequence or settings to play.
constexpr std::int32_t kNoPlayer = -1;

// Answers the full-screen query while the monitor is open.
class QueryAnswer : public kelcore::messaging::Listener {
public:
    QueryAnswer() { kelcore::messaging::AddListener(LT::kStation_ReferenceProgramMonitorActivation, this); }
    ~QueryAnswer() override
    {
        kelcore::messaging::RemoveListener(LT::kStation_ReferenceProgramMonitorActivation, this);
    }
    void ListenToMessage(kelcore::messaging::Message const& message) override;
};

// The state of one opening of the monitor. The handler and the answer exist while it is open;
// startTick and startPosition are what Follow measures from.
struct Monitor {
    std::unique_ptr<NQL::Handler> handler;
    std::unique_ptr<QueryAnswer> answer;
    bool playing = false;
    std::uint32_t startTick = 0;
    std::int64_t startPosition = 0;
    std::vector<std::int64_t> shown;  // the frame at each tick
    bool fullScreen = false;
    ProgramMonitor::Quality quality = ProgramMonitor::Quality::kAutomatic;
};

// The playback under way: a tick of another generation is stale and does nothing. Kept apart
// from the monitor, so a monitor opened again never takes up an old playback's ticks.
std::uint64_t& Generation()
{
    static std::uint64_t generation = 0;  // main thread only
    return generation;
}

Monitor& TheMonitor()
{
    static auto* monitor = new Monitor;
    return *monitor;
}

void QueryAnswer::ListenToMessage(kelcore::messaging::Message const& message)
{
    if (!kelcore::messaging::MessageCast<LT::AutomationQueryFullScreenStatus>(message))
        return;
    LT::ScriptActions::AutomationDataRepositoryRef const repository = LT::ScriptActions::GetAutomationDataRepository();
    if (!repository)
        return;
    auto const record = kelcore::classref::QueryInterfaceRef<LT::ScriptActions::PrimitiveData>(
        repository->GetItem(LT::ScriptActions::typeAutomationFullScreenStatus));
    if (record)
        record->SetBool(TheMonitor().fullScreen);
}

model::Sequence const* ShownSequence()
{
    model::ProjectState const* const state = model::HostModel::Instance().Project();
    return state ? model::HostModel::Instance().FindSequence(state->project.activeSequence) : nullptr;
}

// Looks the sequence up in the state being changed, as the pointer from ShownSequence is const.
// Without an active sequence nothing moves.
void MovePlayhead(std::int64_t position)
{
    model::HostModel::Instance().Adjust([position](model::ProjectState& state) {
        auto const found = state.sequences.find(state.project.activeSequence);
        if (found != state.sequences.end())
            found->second.playerPosition = position;
    });
}

std::uint32_t TicksSinceStart()
{
    // Unsigned subtraction stays right across one wrap: a start at 4294967290 and a clock now at 4
    // give 10.
    return HostClock::Instance().TickCount() - TheMonitor().startTick;  // wraps as the clock does
}

void StopPlaying();

// Puts the playhead where the playback has got to on the host clock, on a whole frame; playback
// ends at the sequence's end.
void Follow()
{
    Monitor& monitor = TheMonitor();
    model::Sequence const* const sequence = ShownSequence();
    // A sequence that has gone, or has no frame duration to divide by, ends the playback here
    // without a report.
    if (!monitor.playing || !sequence || sequence->videoFrameDuration <= 0) {
        monitor.playing = false;
        return;
    }
    std::int64_t const end = model::SequenceEnd(*model::HostModel::Instance().Project(), *sequence);
    // Widened to 64 bits before multiplying, since the product would soon outgrow 32 bits.
    std::int64_t const elapsed
        = static_cast<std::int64_t>(TicksSinceStart()) * kelmediatypes::kTicksPerSecond / HostClock::kTicksPerSecond;
    // Whole frames only: 1050 elapsed with a frame duration of 100 is 10 frames, so the playhead
    // moves 1000 on from the start position. Measuring from the start each time keeps late ticks
    // from adding up to a drift.
    std::int64_t const frames = elapsed / sequence->videoFrameDuration;
    std::int64_t const position = std::min(end, monitor.startPosition + frames * sequence->videoFrameDuration);
    MovePlayhead(position);
    monitor.shown.push_back(position / sequence->videoFrameDuration);
    // Comes after the playhead has moved and the frame is noted, because StopPlaying reports both.
    if (position >= end)
        StopPlaying();
}

void Tick(std::uint64_t generation)
{
    // A tick posted before a stop still arrives. Its generation is then out of date, even if a new
    // playback has begun meanwhile, so two chains of ticks never run side by side.
    if (generation != Generation() || !TheMonitor().playing)
        return;
    Follow();
    // Follow may just have ended the playback, in which case no further tick is posted.
    if (TheMonitor().playing)
        EventLoop::Instance().PostAfter(kTickMilliseconds, [generation] { Tick(generation); });
}

// From the playhead, or from the start when it is at the end.
void StartPlaying()
{
    Monitor& monitor = TheMonitor();
    model::Sequence const* const sequence = ShownSequence();
    if (!sequence)
        return;
    std::int64_t const end = model::SequenceEnd(*model::HostModel::Instance().Project(), *sequence);
    // An empty sequence starts at 0 as well, and its first tick finds the end reached and stops.
    monitor.startPosition = sequence->playerPosition >= end ? 0 : sequence->playerPosition;
    MovePlayhead(monitor.startPosition);
    monitor.playing = true;
    monitor.startTick = HostClock::Instance().TickCount();
    monitor.shown.clear();
    // A new number for this playback, copied into its ticks so that they can tell whether they are
    // still wanted.
    std::uint64_t const generation = ++Generation();
    EventLoop::Instance().PostAfter(kTickMilliseconds, [generation] { Tick(generation); });
}

// Ends the playback where it has got to and reports what it played.
void StopPlaying()
{
    Monitor& monitor = TheMonitor();
    // Pause calls this after Follow, which may have stopped at the end already; returning here
    // keeps the playback from being reported twice.
    if (!monitor.playing)
        return;
    ++Generation();
    monitor.playing = false;
    model::Sequence const* const sequence = ShownSequence();
    if (!sequence || sequence->videoFrameDuration <= 0)
        return;
    std::uint32_t const ticks = TicksSinceStart();
    // The distance really covered, from the playhead as last moved: from 200 to 700 with a frame
    // duration of 100 is 5 frames.
    std::int64_t const frames = (sequence->playerPosition - monitor.startPosition) / sequence->videoFrameDuration;
    PerformanceData::GatherPlayback(frames, std::uint64_t(ticks) * 1000 / HostClock::kTicksPerSecond, monitor.shown);
}

void Pause()
{
    if (TheMonitor().playing) {
        // Catches up with the clock first, otherwise the playhead would stay where the last tick
        // left it, up to a tick's length behind.
        Follow();
        StopPlaying();
    }
}

// Moves the shown sequence's playhead by one frame; never before the start or past the end.
void Step(int frames)
{
    // A step starts from a resting playhead; with the playback still running, the next tick would
    // overwrite the step.
    Pause();
    model::HostModel::Instance().Adjust([frames](model::ProjectState& state) {
        auto const found = state.sequences.find(state.project.activeSequence);
        if (found == state.sequences.end())
            return;
        model::Sequence& sequence = found->second;
        sequence.playerPosition
            = model::PlayheadAt(state, sequence, sequence.playerPosition + frames * sequence.videoFrameDuration);
    });
}

// Holds no state of its own: any Player reports the one monitor's playback, whichever sequence it
// was asked for.
class Player : public views::CountedView<NR::IPlayer> {
public:
    Player() : CountedView(model::kNoEntry) {}
    bool IsPlaying() const override { return TheMonitor().playing; }
};

}  // namespace

void ProgramMonitor::Open()
{
    Monitor& monitor = TheMonitor();
    // Drops the handler and the answer of an earlier opening before new ones are made, and returns
    // full screen and quality to their defaults.
    monitor = Monitor();
    OpenHandler();
    monitor.answer = std::make_unique<QueryAnswer>();
    Reactions::Instance().OnCommandEffect(kPlayCommand, [] {
        if (TheMonitor().playing)
            Pause();
        else
            StartPlaying();
    });
    Reactions::Instance().OnCommandEffect(kPauseCommand, &Pause);
    Reactions::Instance().OnCommandEffect(kStepForwardCommand, [] { Step(1); });
    Reactions::Instance().OnCommandEffect(kStepBackwardCommand, [] { Step(-1); });
    // The main window's command enters the full-screen view; the monitor's own button there
    // leaves it, and leaves the normal view as it is.
    Reactions::Instance().OnCommandEffect(kFullScreenCommand, [] { TheMonitor().fullScreen = true; });
    // The same command registered for the monitor's own handler, where it has the opposite effect.
    Reactions::Command leave;
    leave.effect = [] { TheMonitor().fullScreen = false; };
    Reactions::Instance().OnHandlerCommand(NQL::kMonitorHandlerID, kFullScreenCommand, leave);
    Reactions::Instance().OnCommandEffect(kQualityAutomaticCommand, [] { TheMonitor().quality = Quality::kAutomatic; });
    Reactions::Instance().OnCommandEffect(kQualityHighestCommand, [] { TheMonitor().quality = Quality::kHighest; });
}

// Ends a running playback without reporting it and releases the handler and the query listener.
// Full screen and quality keep their values until the next Open.
void ProgramMonitor::Close()
{
    // Ticks still waiting in the event loop become stale here and do nothing when they arrive.
    ++Generation();
    TheMonitor().playing = false;
    TheMonitor().handler.reset();
    TheMonitor().answer.reset();
}

// Apart from Open so that ObjectTracker can open and close the monitor's handler without touching
// playback or view state.
void ProgramMonitor::OpenHandler()
{
    TheMonitor().handler = std::make_unique<NQL::Handler>(NQL::kMonitorHandlerID, "program monitor");
}

void ProgramMonitor::CloseHandler()
{
    TheMonitor().handler.reset();
}

bool ProgramMonitor::IsPlaying()
{
    return TheMonitor().playing;
}

bool ProgramMonitor::IsFullScreen()
{
    return TheMonitor().fullScreen;
}

ProgramMonitor::Quality ProgramMonitor::GetQuality()
{
    return TheMonitor().quality;
}

void ProgramMonitor::SetFullScreen(bool fullScreen)
{
    TheMonitor().fullScreen = fullScreen;
}

}  // namespace host

namespace LT {

// The project reference must not be empty, as the settings are asked for through it directly.
MK::IProjectSettingsRef GetPlaybackSettings(MK::IProjectRef const& project)
{
    return project->GetSettings();
}

// Returns 0 and sets player when there is something to play; otherwise returns kNoPlayer and
// leaves player as the caller had it.
std::int32_t GetSequencePlayer(MK::ISequenceRef const& sequence, MK::IProjectSettingsRef const& settings,
    NR::PlaybackPreference, NR::IPlayerRef& player)
{
    host::model::ProjectState const* const state = host::model::HostModel::Instance().Project();
    // The sequence must also belong to the open project: a reference kept from a project closed
    // since then has no entry here and is refused.
    if (!state || !sequence || !settings || state->sequences.count(host::views::EntryOf(sequence)) == 0)
        return host::kNoPlayer;
    player = NR::IPlayerRef(new host::Player);
    return 0;
}

}  // namespace LT
