#include "lt/ProjectFiles.h"

#include <utility>
#include <vector>

#include "base/HostLog.h"
#include "kelcore/messaging/Station.h"
#include "lt/AutomationMessages.h"
#include "kelcore/utility/StringConversion.h"
#include "mk/IProject.h"
#include "mk/views/Views.h"
#include "model/HostModel.h"
#include "model/ProjectFile.h"

namespace LT {
namespace {

using host::model::HostModel;

bool IsOpenProject(MK::IProjectRef const& project)
{
    host::model::ProjectState const* const state = HostModel::Instance().Project();
    return state && host::views::EntryOf(project) == state->project.id;
}

// What the panels list: the project's entries with their children, and each sequence's tracks.
struct Lists {
    std::vector<std::pair<host::model::EntryId, std::vector<host::model::EntryId>>> entries;
    std::vector<std::vector<host::model::EntryId>> tracks;

    explicit Lists(host::model::ProjectState const& state)
    {
        for (auto const& [id, item] : state.projectItems)
            entries.emplace_back(id, item.children);
        for (auto const& [id, sequence] : state.sequences) {
            tracks.push_back(sequence.videoTracks);
            tracks.push_back(sequence.audioTracks);
        }
    }
};

// Undo or redo through the history; when it changed what the panels list, the host asks for the
// project's lists or the sequence's tracks to be rebuilt, as it does after an edit of its own.
void MoveThroughHistory(bool (HostModel::*move)())
{
    HostModel& model = HostModel::Instance();
    Lists const before(*model.Project());
    if (!(model.*move)())
        return;
    Lists const after(*model.Project());
    if (after.entries != before.entries)
        kelcore::messaging::BroadcastMessage(LT::kStation_TestAutomation, LT::AutomationRefreshProjectItems());
    if (after.tracks != before.tracks)
        kelcore::messaging::BroadcastMessage(LT::kStation_TestAutomation, LT::AutomationRefreshSequenceTracks());
}

}  // namespace

bool IsKorvenaProjectFile(kelcore::UTF16String const& path)
{
    return host::model::ProjectFile::IsProjectFile(kelcore::utility::UTF16toStdString(path));
}

void Undo(MK::IProjectRef project)
{
    host::HostLog::Instance().Record("LT::Undo");
    if (IsOpenProject(project))
        MoveThroughHistory(&HostModel::Undo);
}

void Redo(MK::IProjectRef project)
{
    host::HostLog::Instance().Record("LT::Redo");
    if (IsOpenProject(project))
        MoveThroughHistory(&HostModel::Redo);
}

}  // namespace LT
