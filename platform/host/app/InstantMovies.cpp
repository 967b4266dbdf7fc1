/*
 * Carries an instant movie from the chosen clips to a themed sequence through one process-wide
 * Workflow record. The workflow manager fills in the clips, the theme dialog command takes the
 * theme's location from the automation repository and puts an options record there, and the apply
 * command reads both back to build the movie and theme it in one edit. The order matters: applying
 * is refused until the dialog has been opened, and a successful apply closes it again.
 */
#include "app/InstantMovies.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include "app/MovieThemes.h"
#include "base/HostLog.h"
#include "base/Reactions.h"
#include "kelcore/classref/Unknown.h"
#include "lt/ScriptActions/AutomationDataRepository.h"
#include "lt/ScriptActions/PrimitiveData.h"
#include "lt/ScriptActions/TypeKeys.h"
#include "mk/views/ModelView.h"
#include "mk/views/Views.h"
#include "model/HostModel.h"
#include "model/ItemLinks.h"
#include "model/MediaTypes.h"
#include "model/TrackLayout.h"
#include "nql/AutoEditWorkflow.h"
#include "qpv/InstantMoviesView.h"
#include "tvn/WindowImpl.h"

namespace host {
namespace {

namespace actions = LT::ScriptActions;

constexpr std::int32_t kOpenInstantMovieCommand = 13208;
constexpr std::int32_t kOpenThemeDialogCommand = 1006;
constexpr std::int32_t kApplyThemeCommand = 1002;

InstantMovies::Workflow& TheWorkflow()
{
    // Allocated once and never deleted, so references from Current() stay valid until the process
    // ends, whatever the order of static destruction.
    static auto* workflow = new InstantMovies::Workflow;
    return *workflow;
}

std::unique_ptr<TVN::WindowImpl>& TheWindow()
{
    // Only the holder lives on for the whole process; the window in it is released by
    // InstantMovies::Stop.
    static auto* window = new std::unique_ptr<TVN::WindowImpl>;
    return *window;
}

// Keeps no clips itself: every manager writes to the shared Workflow, so the latest SetClips
// replaces the earlier list whichever manager received it.
class WorkflowManager : public views::CountedView<NQL::AutoEdit::IAutoEditWorkflowManager> {
public:
    WorkflowManager() : CountedView(model::kNoEntry) {}

    bool SetClips(NQL::AutoEdit::MasterClipList const& clips) override
    {
        // The two lists run in parallel, one element per clip handed over, null references
        // included, so an index means the same clip in both.
        std::vector<kelcore::UTF16String> names;
        std::vector<model::EntryId> entries;
        for (kelcore::classref::InterfaceRef<MK::IMasterClip> const& clip : clips) {
            names.push_back(clip ? clip->GetName() : kelcore::UTF16String());
            entries.push_back(views::EntryOf(clip));
        }
        // Logged before the moves below, which leave the local lists without dependable contents.
        HostLog::Instance().Record("NQL::AutoEdit::IAutoEditWorkflowManager::SetClips", {std::to_string(names.size())});
        TheWorkflow().clips = std::move(names);
        TheWorkflow().clipEntries = std::move(entries);
        return true;
    }
};

// The dialog reads where the theme is and leaves an options record for the script to fill.
void OpenThemeDialog()
{
    actions::AutomationDataRepositoryRef const repository = actions::GetAutomationDataRepository();
    // Without a repository the dialog stays unopened, so ApplyTheme will refuse as well.
    if (!repository)
        return;
    actions::AutomationDataRef const location = repository->GetItem(actions::typeMovieThemeLocation);
    // An item that is not primitive data leaves the location of an earlier dialog in place.
    if (auto const primitive = kelcore::classref::QueryInterfaceRef<actions::PrimitiveData>(location))
        TheWorkflow().themeLocation = primitive->GetString();
    kelcore::classref::InterfaceRef<actions::AutomationMovieThemeOptions> const options(
        new actions::AutomationMovieThemeOptions);
    // Stored under the key ApplyTheme later looks up.
    repository->AddItem(actions::typeAutomationMovieThemeOptions, actions::AutomationDataRef(options.Get()));
    TheWorkflow().themeDialogOpen = true;
}

// Where the room on the track ends: the end of its last item that takes room.
std::int64_t EndOfTrack(model::ProjectState const& state, model::EntryId track)
{
    // A track with nothing that takes room ends at 0. The largest end is sought, so the order of
    // the items does not matter.
    std::int64_t end = 0;
    for (model::EntryId id : state.tracks.at(track).items)
        if (model::TakesRoom(state.items.at(id)))
            end = std::max(end, state.items.at(id).end);
    return end;
}

// A clip of the movie on the track at the time; its id.
model::EntryId PlaceMovieClip(model::ProjectState& state, model::MasterClip const& clip, model::EntryId track,
    model::MediaKind media, std::int64_t at)
{
    // Appends the clip without settling the track; MakeMovie settles each track once after all
    // clips are placed. The caller must have checked that the start plus the duration does not
    // overflow.
    model::TrackItem item;
    item.id = model::HostModel::Instance().NewId();
    item.track = track;
    item.kind = MK::kTrackItemType_Clip;
    item.start = at;
    item.end = at + clip.duration;
    item.mediaType = model::MediaTypeOf(media);
    item.childClip = model::ChildClip {clip.name, clip.id};
    item.autoEditMovie = true;
    state.tracks.at(track).items.push_back(item.id);
    // Kept apart because the item is moved into the state before the function returns.
    model::EntryId const made = item.id;
    state.items.emplace(item.id, std::move(item));
    return made;
}

// The movie of the workflow's clips; nothing when there is no sequence or no clip to put in it.
void MakeMovie(std::vector<model::EntryId> const& clips)
{
    model::HostModel& hostModel = model::HostModel::Instance();
    hostModel.Edit([&](model::ProjectState& state) {
        model::Sequence const* const sequence = hostModel.FindSequence(state.project.activeSequence);
        if (!sequence || sequence->videoTracks.empty())
            return false;
        // Only the track ids are taken from the sequence, so nothing later depends on the pointer
        // while the state changes.
        model::EntryId const video = sequence->videoTracks.front();
        model::EntryId const audio = sequence->audioTracks.empty() ? model::kNoEntry : sequence->audioTracks.front();
        std::int64_t at = EndOfTrack(state, video);
        // Both tracks start from the later of the two ends so that picture and sound line up: with
        // video ending at 300 and audio at 450, the movie starts at 450 on both.
        if (audio != model::kNoEntry)
            at = std::max(at, EndOfTrack(state, audio));
        bool made = false;
        for (model::EntryId const entry : clips) {
            model::MasterClip const* const clip = hostModel.FindMasterClip(entry);
            // Skips entries that find no clip, clips that stand for a sequence and clips without a
            // positive length. The last test subtracts instead of adding, so that the check for
            // overflow cannot overflow itself; the time is never negative here.
            if (!clip || clip->sequence != model::kNoEntry || clip->duration <= 0
                || clip->duration > std::numeric_limits<std::int64_t>::max() - at)
                continue;
            // Copied so that the placing below does not rely on a pointer into the model while the
            // state is edited.
            model::MasterClip const copy = *clip;
            model::EntryId const picture = copy.video ? PlaceMovieClip(state, copy, video, model::MediaKind::kVideo, at)
                                                      : model::kNoEntry;
            // Sound needs both an audio frame duration on the clip and an audio track in the
            // sequence; otherwise the picture stands alone and there is nothing to link.
            model::EntryId const sound = copy.audioFrameDuration && audio != model::kNoEntry
                ? PlaceMovieClip(state, copy, audio, model::MediaKind::kAudio, at)
                : model::kNoEntry;
            if (picture != model::kNoEntry && sound != model::kNoEntry)
                model::LinkItems(state, picture, sound);
            made = made || picture != model::kNoEntry || sound != model::kNoEntry;
            // One clock serves both tracks: clips of 50 and 30 starting at 450 take 450 to 500 and
            // 500 to 530.
            at += copy.duration;
        }
        // With no clip placed the tracks are left unsettled and the edit is refused.
        return made && model::SettleTrack(hostModel, state, video)
            && (audio == model::kNoEntry || model::SettleTrack(hostModel, state, audio));
    });
}

// The theme the dialog set up goes onto the active sequence with the options the script gave.
bool ApplyTheme()
{
    InstantMovies::Workflow& workflow = TheWorkflow();
    actions::AutomationDataRepositoryRef const repository = actions::GetAutomationDataRepository();
    if (!workflow.themeDialogOpen || !repository)
        return false;
    auto const options = kelcore::classref::QueryInterfaceRef<actions::AutomationMovieThemeOptions>(
        repository->GetItem(actions::typeAutomationMovieThemeOptions));
    // If the record is missing or of another type, the theme is applied with default options.
    actions::AutomationMovieThemeOptions::Values const values
        = options ? options->GetValues() : actions::AutomationMovieThemeOptions::Values();
    model::MovieTheme theme;
    // ThemeAt answers with an empty name when the location's theme is not installed; the refusal
    // itself is left to MovieThemes::Apply.
    theme.name = MovieThemes::ThemeAt(workflow.themeLocation);
    theme.openingTitle = values.openingTitle;
    theme.closingTitle = values.closingTitle;
    theme.speed = values.speed;
    theme.intensity = values.intensity;
    theme.musicLevel = values.musicLevel;
    theme.music = values.musicFiles;
    theme.themeOrder = !values.inSequenceOrder;
    theme.renderPreview = values.renderPreview;
    // The movie and its theme are one edit: a theme the host refuses leaves no movie either.
    bool const made = model::HostModel::Instance().Edit([&](model::ProjectState&) {
        // Runs before the theme because transitions and the closing title are worked out from the
        // clips on the track. Its outcome is not asked for: a theme can also go onto a sequence
        // that gains no clips.
        MakeMovie(workflow.clipEntries);
        return MovieThemes::Apply(theme);
    });
    // The workflow is left as it was, dialog still open, so the command can be given again.
    if (!made)
        return false;
    workflow.applied = values;
    workflow.appliedLocation = workflow.themeLocation;
    workflow.themeDialogOpen = false;
    return true;
}

}  // namespace

void InstantMovies::Start()
{
    // Clears what an earlier run left before any reaction can write to the record.
    TheWorkflow() = Workflow();
    TheWindow() = std::make_unique<TVN::WindowImpl>("instant movies");
    QPV::ViewFactory::Instance().OpenView(QPV::kInstantMoviesViewID, TheWindow().get());
    Reactions::Instance().OnCommandEffect(kOpenInstantMovieCommand, [] { TheWorkflow().open = true; });
    Reactions::Instance().OnCommandEffect(kOpenThemeDialogCommand, &OpenThemeDialog);
    // Registered as an attempt because ApplyTheme reports whether it succeeded; the other two
    // handlers return nothing.
    Reactions::Instance().OnCommandAttempt(kApplyThemeCommand, &ApplyTheme);
}

void InstantMovies::Stop()
{
    // The view was opened on a raw pointer to the window, so it is closed before the window is
    // destroyed.
    QPV::ViewFactory::Instance().CloseView(QPV::kInstantMoviesViewID);
    TheWindow().reset();
    TheWorkflow() = Workflow();
}

InstantMovies::Workflow& InstantMovies::Current()
{
    // This is the live record, not a snapshot: a caller's changes affect the next command.
    return TheWorkflow();
}

}  // namespace host

namespace NQL::AutoEdit {

IAutoEditWorkflowManagerRef GetAutoEditWorkflowManager()
{
    return IAutoEditWorkflowManagerRef(new host::WorkflowManager);
}

}  // namespace NQL::AutoEdit
