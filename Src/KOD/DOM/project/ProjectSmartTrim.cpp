// The project's smart-trim and smart-mix members: the host's smart-trim manager and the
// timeline commands that switch smart trim and apply smart mix.
#include <string>

#include "DOM/project/AutomationResult.h"
#include "DOM/project/ProjectObject.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/SmartTrimManager.h"
#include "nql/HandlerIDs.h"
#include "tvn/Command.h"
#include "tvn/Commander.h"

namespace KVR::DOM {

namespace {

constexpr std::int32_t kToggleSmartTrimCommand = TVN::FourCharCode("TSTr");
constexpr std::int32_t kApplySmartMixCommand = TVN::FourCharCode("AAdk");
constexpr std::int32_t kSmartMixOptionsCommand = TVN::FourCharCode("SMOp");

constexpr std::uint32_t kAutomaticMode = 1;
constexpr std::uint32_t kManualMode = 0;
char16_t const kAutomaticText[] = u"Automatic";
char16_t const kManualText[] = u"Manual";

// Throws when the host has no manager, so the callers use the result without a test.
kelcore::classref::InterfaceRef<LT::SmartTrim::ISmartTrimManager> Manager()
{
    kelcore::classref::InterfaceRef<LT::SmartTrim::ISmartTrimManager> manager
        = LT::SmartTrim::GetSmartTrimManagerInstance();
    if (!manager)
        throw kelcore::classref::NullInterfaceException();
    return manager;
}

// False both when there is no timeline handler and when the handler refuses the command.
bool TimelineCommand(std::int32_t command)
{
    NQL::Handler* const handler = NQL::Handler::FindHandler(NQL::kTimelineHandlerID);
    return handler && handler->Command(TVN::Command(command));
}

UTF16String Decimal(std::uint32_t value)
{
    return kelcore::utility::UTF8to16(std::to_string(value));
}

}  // namespace

bool ProjectObject::ToggleSmartTrim()
{
    return TimelineCommand(kToggleSmartTrimCommand);
}

bool ProjectObject::GetSmartTrimMode()
{
    return Manager()->GetSmartTrimMode();
}

// Levels are unsigned on both sides; they are written as such.
std::vector<UTF16String> ProjectObject::GetSmartTrimOptions() const
{
    LT::SmartTrim::SmartTrimOptions options;
    Manager()->GetSmartTrimOptions(options);
    // Quality 40, interest 60 and mode 1 give QualityLevel:40, InterestLevel:60 and
    // Mode:Automatic. Any other mode number reads as Manual.
    return {u"QualityLevel:" + Decimal(options.quality), u"InterestLevel:" + Decimal(options.interest),
        UTF16String(u"Mode:") + (options.mode == kAutomaticMode ? kAutomaticText : kManualText)};
}

// Only the three values a script gives change: the manager's per-tag options stay as they are.
bool ProjectObject::SetSmartTrimOptions(unsigned int quality, unsigned int interest, UTF16String const& mode)
{
    kelcore::classref::InterfaceRef<LT::SmartTrim::ISmartTrimManager> const manager = Manager();
    LT::SmartTrim::SmartTrimOptions options;
    // The manager takes the options as a whole, so the current ones are read first and written
    // back with the changes.
    manager->GetSmartTrimOptions(options);
    options.quality = quality;
    options.interest = interest;
    // Only the exact text Automatic selects that mode. Any other text, automatic in small letters
    // included, selects manual and is not reported as an error.
    options.mode = mode == kAutomaticText ? kAutomaticMode : kManualMode;
    manager->SetSmartTrimOptions(options);
    return true;
}

ObjectPtr ProjectObject::ApplySmartMix()
{
    // Cleared before the command, so that the result read afterwards cannot be left over from an
    // earlier operation. Success needs both the handler's acceptance and a good result.
    ResetAutomationResult();
    bool const accepted = TimelineCommand(kApplySmartMixCommand);
    AutomationGlobalResult const result = GetAutomationResult();
    return KeepResult(accepted && result.ok, result.message);
}

// Posted to the current command target rather than handed to the timeline, so true means only that
// the command was posted.
bool ProjectObject::OpenSmartMixerOptions()
{
    TVN::Commander* const target = TVN::Commander::GetTarget();
    return target && target->PostCommand(kSmartMixOptionsCommand);
}

}  // namespace KVR::DOM
