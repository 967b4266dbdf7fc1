/*
 * Brings the simulated host up and down as a whole and opens or saves its project through the
 * single HostModel. Start first runs Stop, then registers factories, creates the workspace manager
 * and starts the modules, which install their reactions and listeners. Stop takes all of that down
 * and also resets state that scripts or the library may have changed since. The project functions
 * neither start the host nor check that it runs.
 */
#include "app/SimulatedHost.h"

#include <memory>

#include "app/ObjectTracker.h"
#include "app/SmartFeatures.h"
#include "app/ThemesAndTagging.h"
#include "app/DVDAuthoring.h"
#include "app/EffectControlsPanel.h"
#include "app/HostServices.h"
#include "app/InstantMovies.h"
#include "app/SharingCentre.h"
#include "app/TimelinePanel.h"
#include "app/Titles.h"
#include "lt/SmartTrimManager.h"
#include "base/Reactions.h"
#include "glyphsmith/TitlerHost.h"
#include "lt/IEditingModeFactory.h"
#include "lt/TimelineSelection.h"
#include "mk/IXMLFileWriter.h"
#include "mk/actions/ModelAction.h"
#include "lt/VideoStoryDesk.h"
#include "model/HostModel.h"
#include "model/ProjectFile.h"
#include "nr/MediaFactories.h"
#include "qpv/WorkspaceManager.h"
#include "tvn/Application.h"
#include "tvn/DocumentManager.h"
#include "tvn/MessageBox.h"
#include "kelui/UINodeManager.h"
#include "kelcore/config/Localizer.h"
#include "nql/GNS.h"
#include "mk/ProjectDisplay.h"
#include "nql/DiscBurning.h"
#include "nql/ProjectArchiver.h"

namespace host {
namespace {

// The UI command that closes the goal screen.
constexpr std::int32_t kCloseGoalScreenCommand = 1916;

// Holds null except between Start and Stop, which is how Workspace tells whether the host runs.
std::unique_ptr<QPV::WorkspaceManager>& TheWorkspace()
{
    static auto* workspace = new std::unique_ptr<QPV::WorkspaceManager>;
    return *workspace;
}

void InstallOwnReactions()
{
    Reactions::Command close;
    close.effect = [] { TVN::Application::Instance().SetGoalScreenShown(false); };
    Reactions::Instance().OnCommand(kCloseGoalScreenCommand, close);
}

}  // namespace

void SimulatedHost::Start()
{
    // Clears reactions and listeners left by an earlier run, which would otherwise be installed
    // twice. Stop therefore has to work on a host that never started.
    Stop();
    NR::RegisterMediaFactories();
    LT::RegisterEditingModeFactory();
    actions::RegisterCompoundAction();
    MK::RegisterXMLFileWriter();
    TheWorkspace() = std::make_unique<QPV::WorkspaceManager>();
    // The target is a plain pointer to the manager owned above, so the manager must exist first.
    TVN::Commander::SetTarget(TheWorkspace().get());
    InstallOwnReactions();
    InstallSmartFeatureReactions();
    ObjectTracker::Start();
    TimelinePanel::Open();
    LT::StartTimelineSelection();
    LT::VideoStoryDesk::Open();
    TitlerHost::Instance().Start();
    Titles::Start();
    EffectControlsPanel::Open();
    HostServices::Start();
    DVDAuthoring::Start();
    InstantMovies::Start();
    SharingCentre::Start();
}

void SimulatedHost::Stop()
{
    // Runs while the sharing state still names its stations, and removes only listeners; the
    // command reactions stay until the Clear below.
    SharingCentre::Stop();
    InstantMovies::Stop();
    DVDAuthoring::Stop();
    LT::StopTimelineSelection();
    LT::VideoStoryDesk::Close();
    TVN::Application::Instance().SetVideoStoryEnabled(false);
    ObjectTracker::Stop();
    LT::SmartTrim::ResetSmartTrim();
    EffectControlsPanel::Close();
    TitlerHost::Instance().Stop();
    HostServices::Stop();
    ThemesAndTagging::Instance().Reset();
    model::HostModel::Instance().Reset();
    NQL::ForgetBurnedDiscs();
    NQL::ForgetArchivedProjects();
    ProjectDisplay::Reset();
    // Drops every module's reactions in one go, so Start has to install them all again.
    Reactions::Instance().Clear();
    TimelinePanel::Close();
    NR::UnregisterMediaFactories();
    LT::UnregisterEditingModeFactory();
    actions::UnregisterCompoundAction();
    MK::UnregisterXMLFileWriter();
    TheWorkspace().reset();
    TVN::Commander::SetTarget(nullptr);
    TVN::Application::Instance().SetGoalScreenShown(false);
    TVN::Application::Instance().ForgetContext();
    TVN::DocumentManager::SetPresent(true);
    TVN::SetMessageBoxCallback(nullptr);
    kelui::ui::UI_NodeManager::SetPresent(true);
    // Asks for the node manager without insisting on one; with none there is no modal flag to
    // reset.
    if (kelui::ui::UI_NodeManager* nodes = kelui::ui::UI_NodeManager::Get(false))
        nodes->SetModalWindow(false);
    NQL::GNS::SetState(true, true, false);
    kelcore::config::Localizer::Get()->Clear();
}

QPV::WorkspaceManager* SimulatedHost::Workspace()
{
    return TheWorkspace().get();
}

void SimulatedHost::OpenDemoProject()
{
    OpenProjectText(model::DemoProjectText());
}

void SimulatedHost::OpenProjectFile(std::string const& path)
{
    model::HostModel& hostModel = model::HostModel::Instance();
    // The file is read completely before Open is entered, so an exception from Read never reaches
    // the open project.
    hostModel.Open(model::ProjectFile::Read(path, hostModel));
}

void SimulatedHost::OpenProjectText(std::string const& text)
{
    model::HostModel& hostModel = model::HostModel::Instance();
    hostModel.Open(model::ProjectFile::Parse(text, hostModel));
}

bool SimulatedHost::SaveProjectFile(std::string const& path)
{
    model::HostModel& hostModel = model::HostModel::Instance();
    model::ProjectState const* const state = hostModel.Project();
    if (!state)
        return false;
    model::ProjectFile::Write(*state, hostModel, path);
    // Reached only when Write has returned, so a write that throws does not mark the project as
    // saved.
    hostModel.MarkSaved(path);
    return true;
}

}  // namespace host
