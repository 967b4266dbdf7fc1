#include "app/ProgramMonitor.h"

#include <algorithm>
#include <memory>

#include "base/Reactions.h"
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

struct Monitor {
    std::unique_ptr<NQL::Handler> handler;
    std::unique_ptr<QueryAnswer> answer;
    bool playing = false;
    bool fullScreen = false;
    ProgramMonitor::Quality quality = ProgramMonitor::Quality::kAutomatic;
};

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

// Moves the shown sequence's playhead by one frame; never before the start or past the end.
void Step(int frames)
{
    model::HostModel::Instance().Adjust([frames](model::ProjectState& state) {
        auto const found = state.sequences.find(state.project.activeSequence);
        if (found == state.sequences.end())
            return;
        model::Sequence& sequence = found->second;
        sequence.playerPosition
            = model::PlayheadAt(state, sequence, sequence.playerPosition + frames * sequence.videoFrameDuration);
    });
    TheMonitor().playing = false;
}


class Player : public views::CountedView<NR::IPlayer> {
public:
    Player() : CountedView(model::kNoEntry) {}
    bool IsPlaying() const override { return TheMonitor().playing; }
};

}  // namespace

void ProgramMonitor::Open()
{
    Monitor& monitor = TheMonitor();
    monitor = Monitor();
    OpenHandler();
    monitor.answer = std::make_unique<QueryAnswer>();
    Reactions::Instance().OnCommandEffect(kPlayCommand, [] { TheMonitor().playing = !TheMonitor().playing; });
    Reactions::Instance().OnCommandEffect(kPauseCommand, [] { TheMonitor().playing = false; });
    Reactions::Instance().OnCommandEffect(kStepForwardCommand, [] { Step(1); });
    Reactions::Instance().OnCommandEffect(kStepBackwardCommand, [] { Step(-1); });
    Reactions::Instance().OnCommandEffect(kFullScreenCommand, [] { TheMonitor().fullScreen = !TheMonitor().fullScreen; });
    Reactions::Instance().OnCommandEffect(kQualityAutomaticCommand, [] { TheMonitor().quality = Quality::kAutomatic; });
    Reactions::Instance().OnCommandEffect(kQualityHighestCommand, [] { TheMonitor().quality = Quality::kHighest; });
}

void ProgramMonitor::Close()
{
    TheMonitor().handler.reset();
    TheMonitor().answer.reset();
}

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

MK::IProjectSettingsRef GetPlaybackSettings(MK::IProjectRef const& project)
{
    return project->GetSettings();
}

std::int32_t GetSequencePlayer(MK::ISequenceRef const& sequence, MK::IProjectSettingsRef const& settings,
    NR::PlaybackPreference, NR::IPlayerRef& player)
{
    host::model::ProjectState const* const state = host::model::HostModel::Instance().Project();
    if (!state || !sequence || !settings || state->sequences.count(host::views::EntryOf(sequence)) == 0)
        return host::kNoPlayer;
    player = NR::IPlayerRef(new host::Player);
    return 0;
}

}  // namespace LT
