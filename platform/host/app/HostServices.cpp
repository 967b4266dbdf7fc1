/*
 * Starts and stops the services around the project and words the steps of the host's history.
 * Start hands the model a callback that turns the newest host log entry into menu text, so a
 * step's name depends on what was logged last when the callback runs. The text is looked up from
 * the most specific source to the most general: the call itself, the command it carries, the
 * parameter it changes, and at last the call's own name split into words.
 */
#include "app/HostServices.h"

#include <cstddef>
#include <string>

#include "app/HostContent.h"
#include "app/Preferences.h"
#include "app/ProgramMonitor.h"
#include "app/UIModes.h"
#include "base/HostLog.h"
#include "kelcore/debug/DebugDatabase.h"
#include "model/HostModel.h"
#include "kitvault/PresetLibrary.h"
#include "nr/ModuleFactories.h"
#include "yrl/AutomationDataCollector.h"

namespace host {
namespace {

// The Edit menu's words for the host's actions that have their own; a parameter's change names
// the parameter ("Set Opacity").
struct MenuText {
    // Compared exactly and in full; in kCommandTexts this field holds the logged command, not a
    // call name.
    char const* call;
    char const* text;
};

// This table is asked first, so a row here overrides the wording the later rules would give:
// without its row, CreateBin would read "Create Bin" instead of "New Bin".
MenuText const kMenuTexts[] = {
    {"LT::Track::SetName", "Rename Track"},
    {"LT::SequenceActions::RenameTrackItem", "Rename Clip"},
    {"LT::ProjectActions::CreateBin", "New Bin"},
    {"LT::MasterClip::SetAVInPoints", "Set In Point"},
    {"LT::MasterClip::SetAVOutPoints", "Set Out Point"},
    {"LT::MasterClip::SetInPoint", "Set In Point"},
    {"LT::MasterClip::SetOutPoint", "Set Out Point"},
    {"LT::MasterClip::ClearInPoint", "Clear In Point"},
    {"LT::MasterClip::ClearOutPoint", "Clear Out Point"},
    {"LT::SequenceActions::AddItems", "Add Clip"},
    {"LT::SequenceActions::RemoveItems", "Delete"},
    {"LT::SequenceActions::AddTracks", "Add Tracks"},
    {"LT::SequenceActions::RemoveTracks", "Delete Tracks"},
    {"LT::SequenceActions::ApplyTransition", "Apply Transition"},
    {"LT::SequenceActions::TrimItems", "Trim"},
    {"LT::SequenceActions::MoveItems", "Move"},
    {"LT::SequenceActions::SlipItems", "Slip"},
    {"LT::SequenceActions::SlideItems", "Slide"},
    {"LT::SequenceActions::RollItems", "Roll"},
    {"LT::SequenceActions::RippleDeleteEmptyItem", "Ripple Delete"},
    {"LT::SequenceActions::ClearTrackItemEffects", "Remove Effects"},
    {"LT::DoClipSpeed answer", "Time Stretch"},
    {"LT::ComponentChainActions::RemoveFilter", "Remove Effect"},
    {"NQL::NQLImportFiles", "Import"},
};

// The Edit menu's words for the edits that the host makes on a command, posted or handled, by the
// command as the host log writes it.
MenuText const kCommandTexts[] = {
    {"'RzrE'", "Razor"},
    {"17003", "Cut"},
    {"17005", "Paste"},
    {"17006", "Clear"},
    {"17007", "Unlink Audio and Video"},
    {"17009", "Break Apart Instant Movie"},
    {"1002", "Instant Movie"},
    {"'AGDM'", "Create DVD Markers"},
    {"'StDM'", "Add DVD Marker"},
};
// Both log the command as their second argument.
char const* const kCommandCalls[] = {"TVN::Commander::PostCommand", "NQL::Handler::Command"};
constexpr std::size_t kCommandArgument = 1;

bool IsCommandCall(std::string const& call)
{
    for (char const* command : kCommandCalls)
        if (call == command)
            return true;
    return false;
}

// "SetSmartTrimOptions" reads "Set Smart Trim Options".
std::string Words(std::string const& name)
{
    std::string words;
    for (std::size_t i = 0; i < name.size(); ++i) {
        bool const capital = name[i] >= 'A' && name[i] <= 'Z';
        bool const afterLower = i > 0 && name[i - 1] >= 'a' && name[i - 1] <= 'z';
        // A space goes only between a lower-case ASCII letter and a capital, so a run of capitals
        // stays together: "SetAVInPoints" becomes "Set AVIn Points".
        if (capital && afterLower)
            words += ' ';
        words += name[i];
    }
    return words;
}

// The parameter a parameter edit changes, from its host log entry; empty for other actions.
std::string ParameterOf(HostLog::Entry const& action)
{
    struct ParameterCall {
        char const* call;
        // Counted from zero in the entry's arguments.
        std::size_t nameArgument;
    };
    static ParameterCall const kParameterCalls[] = {
        {"LT::ComponentParamBase::ExecuteAction", 2},
        {"::SetValue", 1},
        {"::SetTimeVarying", 1},
    };
    // Endings such as "::SetValue" could belong to other classes too, so the call must also
    // mention ComponentParam somewhere.
    if (action.call.find("ComponentParam") == std::string::npos)
        return std::string();
    for (ParameterCall const& parameter : kParameterCalls) {
        std::string const ending = parameter.call;
        // The length is compared first because the subtraction would wrap around for a call
        // shorter than the ending.
        bool const ends = action.call.size() >= ending.size()
            && action.call.compare(action.call.size() - ending.size(), ending.size(), ending) == 0;
        // An entry with too few arguments yields no name, and EditMenuText then falls back to the
        // call's own words.
        if (ends && action.args.size() > parameter.nameArgument)
            return action.args[parameter.nameArgument];
    }
    return std::string();
}

std::string EditMenuText(HostLog::Entry const& action)
{
    for (MenuText const& menu : kMenuTexts)
        if (action.call == menu.call)
            return menu.text;
    // A command without a row is no failure: it falls through to the last rule, where
    // "TVN::Commander::PostCommand" gives "Post Command".
    if (IsCommandCall(action.call) && action.args.size() > kCommandArgument)
        for (MenuText const& command : kCommandTexts)
            if (action.args[kCommandArgument] == command.call)
                return command.text;
    std::string const parameter = ParameterOf(action);
    if (!parameter.empty())
        return "Set " + parameter;
    // The last colon ends the scope, so only the function's name is split; a call without a colon
    // is used whole.
    std::size_t const scope = action.call.rfind(':');
    return Words(scope == std::string::npos ? action.call : action.call.substr(scope + 1));
}

}  // namespace

void HostServices::Start()
{
    // The host's history names each step as its Edit menu does, after the action that made it.
    model::HostModel::Instance().DescribeStepsWith([] { return EditMenuText(HostLog::Instance().LastEntry()); });
    Preferences::Reset();
    PresetLibrary::Reset();
    HostContent::Reset();
    UIModes::Reset();
    ProgramMonitor::Open();
    NR::RegisterModuleFactories();
}

void HostServices::Stop()
{
    // Taken down from the end of Start's order: the factories registered last go first, and the
    // monitor closes before the preferences and presets are reset. The collector and the debug
    // database are cleared here although Start does not touch them.
    NR::UnregisterModuleFactories();
    ProgramMonitor::Close();
    Preferences::Reset();
    PresetLibrary::Reset();
    YRL::AutomationDataCollector::Instance().Reset();
    kelcore::debug::DebugDatabase::Instance().Clear();
}

}  // namespace host
