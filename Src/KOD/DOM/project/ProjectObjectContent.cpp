/*
 * Posts title commands to the main commander, applies title templates, and reads texts for
 * presets, content lists and project settings. The two list getters go through ShownList: a
 * broadcast makes the workspace manager the command target, the posted command shows the list, and
 * the record under the given key is read last, so the three steps must keep this order. Those
 * getters therefore change what the user sees, even the const one.
 */
#include "DOM/HostCommands.h"
#include "DOM/project/ProjectObject.h"

#include <cstdint>

#include "DOM/project/PresetDescription.h"
#include "DOM/timeline/SequenceObject.h"
#include "kelcore/messaging/Station.h"
#include "lt/ScriptActions/AutomationDataRepository.h"
#include "lt/ScriptActions/ItemsList.h"
#include "lt/ScriptActions/TypeKeys.h"
#include "nql/TitleTemplates.h"
#include "qpv/Stations.h"
#include "tvn/Application.h"
#include "tvn/AutomationMessages.h"

namespace KVR::DOM {

namespace {

constexpr std::int32_t kAddDefaultTitleCommand = TVN::FourCharCode("AdTx");
constexpr std::int32_t kAddRollingTitleCommand = TVN::FourCharCode("NTSc");
constexpr std::int32_t kAddCrawlingTitleCommand = TVN::FourCharCode("NTCr");
constexpr std::int32_t kDVDTemplatesCommand = 1909;
constexpr unsigned int kProjectSequence = 0;

// Gives the poster's own answer, so true does not say that a title already exists. Without a main
// commander nothing is posted and the result is false.
bool PostToMainCommander(std::int32_t command)
{
    TVN::Commander* const commander = TVN::Application::Instance().GetMainCommander();
    return commander && commander->PostCommand(TVN::Command(command));
}

// Shows the list in the workspace, which has the host write its names into the record; then the
// record's names. A missing record throws the null-interface exception.
std::vector<UTF16String> ShownList(std::int32_t command, UTF16String const& key)
{
    kelcore::messaging::BroadcastMessage(QPV::kStation_Workspace, TVN::AutomationSetTargetWorkspaceManager());
    // With no target the post is skipped, and the names come from whatever the record already
    // holds.
    if (TVN::Commander* const target = TVN::Commander::GetTarget())
        target->PostCommand(command);
    auto const list = kelcore::classref::QueryInterfaceRef<LT::ScriptActions::ItemsList>(
        LT::ScriptActions::GetAutomationDataRepository()->GetItem(key));
    return list->GetItems();
}

}  // namespace

UTF16String ProjectObject::GetPresetDescription(UTF16String const& name)
{
    UTF16String description;
    // The qualified name is needed: unqualified, it would find this member instead of the free
    // function.
    KVR::DOM::GetPresetDescription(name, description);
    return description;
}

bool ProjectObject::AddDefaultTitle()
{
    return PostToMainCommander(kAddDefaultTitleCommand);
}

bool ProjectObject::AddDefaultRollTitle()
{
    return PostToMainCommander(kAddRollingTitleCommand);
}

bool ProjectObject::AddDefaultCrawlTitle()
{
    return PostToMainCommander(kAddCrawlingTitleCommand);
}

// A template the host cannot read or place is a failure the script is told of.
bool ProjectObject::AddTitleTemplate(UTF16String const& path)
{
    return NQL::ApplyTitleTemplate(path);
}

std::vector<UTF16String> ProjectObject::GetDVDTemplateList() const
{
    return ShownList(kDVDTemplatesCommand, LT::ScriptActions::typeDVDTemplatesList);
}

std::vector<UTF16String> ProjectObject::GetClipArtsList()
{
    return ShownList(kClipArtPanelCommand, LT::ScriptActions::typeClipArtsList);
}

std::vector<UTF16String> ProjectObject::GetProjectSettings() const
{
    // The local reference keeps the sequence alive while its lines are read. The cast below is
    // unchecked and relies on GetSequenceAt handing out a SequenceObject.
    ObjectPtr const sequence = RootContainer().GetSequenceAt(kProjectSequence);
    std::vector<UTF16String> lines;
    static_cast<SequenceObject const&>(*sequence).GetProjectProperties(lines);
    return lines;
}

}  // namespace KVR::DOM
