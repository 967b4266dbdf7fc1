#include "app/InstantMovies.h"

#include <memory>

#include "app/MovieThemes.h"
#include "base/HostLog.h"
#include "base/Reactions.h"
#include "kelcore/classref/Unknown.h"
#include "lt/ScriptActions/AutomationDataRepository.h"
#include "lt/ScriptActions/PrimitiveData.h"
#include "lt/ScriptActions/TypeKeys.h"
#include "mk/views/ModelView.h"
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
    static auto* workflow = new InstantMovies::Workflow;
    return *workflow;
}

std::unique_ptr<TVN::WindowImpl>& TheWindow()
{
    static auto* window = new std::unique_ptr<TVN::WindowImpl>;
    return *window;
}

class WorkflowManager : public views::CountedView<NQL::AutoEdit::IAutoEditWorkflowManager> {
public:
    WorkflowManager() : CountedView(model::kNoEntry) {}

    bool SetClips(NQL::AutoEdit::MasterClipList const& clips) override
    {
        std::vector<kelcore::UTF16String> names;
        for (kelcore::classref::InterfaceRef<MK::IMasterClip> const& clip : clips)
            names.push_back(clip ? clip->GetName() : kelcore::UTF16String());
        HostLog::Instance().Record("NQL::AutoEdit::IAutoEditWorkflowManager::SetClips", {std::to_string(names.size())});
        TheWorkflow().clips = std::move(names);
        return true;
    }
};

// The dialog reads where the theme is and leaves an options record for the script to fill.
void OpenThemeDialog()
{
    actions::AutomationDataRepositoryRef const repository = actions::GetAutomationDataRepository();
    if (!repository)
        return;
    actions::AutomationDataRef const location = repository->GetItem(actions::typeMovieThemeLocation);
    if (auto const primitive = kelcore::classref::QueryInterfaceRef<actions::PrimitiveData>(location))
        TheWorkflow().themeLocation = primitive->GetString();
    kelcore::classref::InterfaceRef<actions::AutomationMovieThemeOptions> const options(
        new actions::AutomationMovieThemeOptions);
    repository->AddItem(actions::typeAutomationMovieThemeOptions, actions::AutomationDataRef(options.Get()));
    TheWorkflow().themeDialogOpen = true;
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
    actions::AutomationMovieThemeOptions::Values const values
        = options ? options->GetValues() : actions::AutomationMovieThemeOptions::Values();
    model::MovieTheme theme;
    theme.name = MovieThemes::ThemeAt(workflow.themeLocation);
    theme.openingTitle = values.openingTitle;
    theme.closingTitle = values.closingTitle;
    theme.speed = values.speed;
    theme.intensity = values.intensity;
    theme.musicLevel = values.musicLevel;
    theme.music = values.musicFiles;
    theme.themeOrder = !values.inSequenceOrder;
    theme.renderPreview = values.renderPreview;
    if (!MovieThemes::Apply(theme))
        return false;
    workflow.applied = values;
    workflow.appliedLocation = workflow.themeLocation;
    workflow.themeDialogOpen = false;
    return true;
}

}  // namespace

void InstantMovies::Start()
{
    TheWorkflow() = Workflow();
    TheWindow() = std::make_unique<TVN::WindowImpl>("instant movies");
    QPV::ViewFactory::Instance().OpenView(QPV::kInstantMoviesViewID, TheWindow().get());
    Reactions::Instance().OnCommandEffect(kOpenInstantMovieCommand, [] { TheWorkflow().open = true; });
    Reactions::Instance().OnCommandEffect(kOpenThemeDialogCommand, &OpenThemeDialog);
    Reactions::Instance().OnCommandAttempt(kApplyThemeCommand, &ApplyTheme);
}

void InstantMovies::Stop()
{
    QPV::ViewFactory::Instance().CloseView(QPV::kInstantMoviesViewID);
    TheWindow().reset();
    TheWorkflow() = Workflow();
}

InstantMovies::Workflow& InstantMovies::Current()
{
    return TheWorkflow();
}

}  // namespace host

namespace NQL::AutoEdit {

IAutoEditWorkflowManagerRef GetAutoEditWorkflowManager()
{
    return IAutoEditWorkflowManagerRef(new host::WorkflowManager);
}

}  // namespace NQL::AutoEdit
