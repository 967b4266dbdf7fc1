/*
 * Carries out the script's timeline methods. Each function reads its arguments and passes them to
 * the host, the edits mostly through the document's own methods, which fix the values a script
 * cannot choose. What the host answers usually goes into the result as text or a number, while the
 * returned code stays success even when the host refuses. Only a file list breaks this pattern: an
 * empty one ends with a code of its own and an overlong one throws.
 */
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "AutomationMembers.h"
#include "DocumentMemberRuns.h"
#include "IllegalParameterTypeException.h"
#include "ValidateIn.h"
#include "nql/Handler.h"
#include "ScriptErrors.h"
#include "VlCore/Array.h"
#include "VlCore/Error.h"
#include "VlScript.h"
#include "lt/ScriptEditing.h"
#include "nql/HandlerIDs.h"
#include "nql/ScriptTimeline.h"
#include "tvn/EditCommands.h"

namespace VN {
namespace {

// The code of a file list without entries.
constexpr int kErrNoFiles = 32;
// Used when a script passes the file list alone. As it differs from the on-tracks mode, no track
// arguments are needed then.
constexpr std::uint32_t kDefaultPlacementMode = 2;
constexpr std::uint32_t kPlacementOnTracks = 1;
// Script arrays are copied whole; beyond this length (a sparse array may claim 2^32 - 1
// entries) the call is refused rather than exhausting the host.
constexpr std::size_t kMostFiles = KVR::Engine::kMostListEntries;

// Guards the edits: with no current engine they are skipped, the result stays untouched and the
// method still reports success.
bool EngineIsCurrent()
{
    return VlScript::Engine::getCurrent() != nullptr;
}

kelcore::UTF16String const kArrayClassName = u"Array";
constexpr int kClassNameForm = 10;

// The type only says that the value is an object, so the class name has to decide. A null pointer
// or an object of another class, such as a Date, is no array.
bool IsScriptArray(VlCore::Variant const* value)
{
    return value && value->getType() == VlCore::Variant::kScriptObject
        && kelcore::UTF16String(value->doToString(kClassNameForm).data()) == kArrayClassName;
}

// Every entry's text form, in order; throws (error 20) for an array longer than the host takes.
std::vector<kelcore::UTF16String> FilesOf(VlCore::Variant const& array)
{
    // Used without a null check, so a caller must have seen EngineIsCurrent succeed first.
    VlScript::Engine* const engine = VlScript::Engine::getCurrent();
    std::size_t length = 0;
    VlCore::Array converted;
    // The order matters: the length is compared with the limit before anything is copied, so a
    // sparse array claiming 4294967295 entries is refused without allocating for them.
    if (!engine->arrayLength(array, length) || length > kMostFiles || !engine->toArray(array, converted, 0, length))
        throw IllegalParameterTypeException();
    std::vector<kelcore::UTF16String> files;
    files.reserve(converted.length());
    for (std::size_t i = 0; i < converted.length(); ++i)
        files.push_back(WholePath(converted[i].toString()));
    return files;
}

}  // namespace

kelcore::UTF16String DocumentLiveObject::ApplyEffect(
    kelcore::UTF16String const& effect, kelcore::UTF16String const& clip, bool flag)
{
    return LT::LTApplyEffect(effect, clip, flag);
}

kelcore::UTF16String DocumentLiveObject::ApplyTransition(kelcore::UTF16String const& transition,
    kelcore::UTF16String const& first, kelcore::UTF16String const& second, std::uint32_t value, bool flag)
{
    return LT::LTApplyTransition(transition, first, second, value, flag);
}

kelcore::UTF16String DocumentLiveObject::AutomateImportedFilesToSequence(
    std::vector<kelcore::UTF16String> files, std::uint32_t mode, std::uint32_t index1, std::uint32_t index2)
{
    // The range map is passed empty, as no script argument fills it.
    return NQL::AutomateImportedFilesToSequence(files, mode, index1, index2, NQL::FileRangeMap());
}

kelcore::UTF16String DocumentLiveObject::MoveCTI(std::int32_t position)
{
    return NQL::MoveCTI(position);
}

kelcore::UTF16String DocumentLiveObject::TrimItem(
    kelcore::UTF16String const& clip, std::uint32_t value1, std::int32_t value2)
{
    // Only the clip and the two values come from the script; the four flags and the closing 1 are
    // the same for each trim made here.
    return NQL::TrimSelection(clip, value1, value2, false, false, false, false, 1);
}

namespace documentmembers {

int RunApplyEffect(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result)
{
    constexpr std::size_t kFlagPosition = 2;
    // The flag is optional and defaults to true. With two arguments the count 2 is not above
    // position 2, so true is used; with three, an explicit false is kept.
    bool const flag = arguments.Count() > kFlagPosition ? arguments.Bool(kFlagPosition) : true;
    kelcore::UTF16String const effect = arguments.Text(0);
    kelcore::UTF16String const clip = arguments.Text(1);
    if (EngineIsCurrent())
        StoreText(result, document.ApplyEffect(effect, clip, flag));
    return kMemberSucceeded;
}

int RunApplyTransition(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result)
{
    kelcore::UTF16String const transition = arguments.Text(0);
    kelcore::UTF16String const first = arguments.Text(1);
    kelcore::UTF16String const second = arguments.Text(2);
    // Read as signed and then converted, so -1 from a script reaches the host as 4294967295.
    std::uint32_t const value = static_cast<std::uint32_t>(arguments.Integer(3));
    bool const flag = arguments.Bool(4);
    if (EngineIsCurrent())
        StoreText(result, document.ApplyTransition(transition, first, second, value, flag));
    return kMemberSucceeded;
}

int RunAddFilesToSequence(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result)
{
    std::int32_t const mode = arguments.Count() >= 2 ? arguments.Integer(1) : kDefaultPlacementMode;
    VlCore::Variant const* const list = &arguments.Value(0);
    // Anything but an array ends here with success and no result, unlike an empty array, which
    // gives code 32 below.
    if (!IsScriptArray(list) || !EngineIsCurrent())
        return kMemberSucceeded;
    std::vector<kelcore::UTF16String> files = FilesOf(*list);
    if (files.empty()) {
        document.SetErrorText(ScriptErrors::kInsufficientInputParameters);
        return kErrNoFiles;
    }
    // The script counts tracks from 1; 0 wraps and the host refuses it.
    std::uint32_t index1 = 0;
    std::uint32_t index2 = 0;
    // Only mode 1 reads the track arguments; other modes send 0 for both. Script tracks 1 and 3
    // become indexes 0 and 2, and track 0 becomes 4294967295.
    if (mode == static_cast<std::int32_t>(kPlacementOnTracks)) {
        index1 = static_cast<std::uint32_t>(arguments.Integer(2)) - 1u;
        index2 = static_cast<std::uint32_t>(arguments.Integer(3)) - 1u;
    }
    StoreText(result,
        document.AutomateImportedFilesToSequence(std::move(files), static_cast<std::uint32_t>(mode), index1, index2));
    return kMemberSucceeded;
}

int RunMoveCTI(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result)
{
    std::int32_t const position = arguments.Integer(0);
    if (EngineIsCurrent())
        StoreText(result, document.MoveCTI(position));
    return kMemberSucceeded;
}

int RunTrimClip(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result)
{
    kelcore::UTF16String const clip = arguments.Text(0);
    std::uint32_t const value1 = static_cast<std::uint32_t>(arguments.Integer(1));
    std::int32_t const value2 = arguments.Integer(2);
    if (EngineIsCurrent())
        StoreText(result, document.TrimItem(clip, value1, value2));
    return kMemberSucceeded;
}

int RunGetEffectsList(DocumentLiveObject&, ScriptArguments const& arguments, VlCore::Variant& result)
{
    kelcore::UTF16String list;
    LT::LTGetEffectsList(arguments.Bool(0), list);  // the list is the answer, not the outcome
    StoreText(result, list);
    return kMemberSucceeded;
}

int RunGetTransitionsList(DocumentLiveObject&, ScriptArguments const& arguments, VlCore::Variant& result)
{
    kelcore::UTF16String list;
    LT::LTGetTransitionList(arguments.Bool(0), list);
    StoreText(result, list);
    return kMemberSucceeded;
}

int RunSetClipName(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant&)
{
    // The host's outcome goes to the document's error text and not to the result, whether the
    // rename worked or not.
    kelcore::UTF16String const outcome = LT::LTRenameTrackItem(arguments.Text(0), arguments.Text(1), arguments.Bool(2));
    document.SetErrorText(kelcore::UTF16String(outcome.c_str()));
    return kMemberSucceeded;
}

int RunGetClipStartTime(DocumentLiveObject&, ScriptArguments const& arguments, VlCore::Variant& result)
{
    // The time is stored as an integer, not as text, and is asked for without checking for a
    // current engine.
    result.setInteger(LT::LTGetStartTimeOfClip(arguments.Text(0), arguments.Bool(1)));
    return kMemberSucceeded;
}

int RunGetClipEndTime(DocumentLiveObject&, ScriptArguments const& arguments, VlCore::Variant& result)
{
    result.setInteger(LT::LTGetEndTimeOfClip(arguments.Text(0), arguments.Bool(1)));
    return kMemberSucceeded;
}

int RunRenderTimeline(DocumentLiveObject&, ScriptArguments const&, VlCore::Variant&)
{
    // Without a timeline handler nothing is rendered, yet the method still succeeds. In neither
    // case is a result stored.
    NQL::Handler* const timeline = NQL::Handler::FindHandler(NQL::kTimelineHandlerID);
    if (timeline)
        timeline->Command(TVN::Command(TVN::kCommand_RenderPreview));  // its answer is the timeline's
    return kMemberSucceeded;
}

}  // namespace documentmembers
}  // namespace VN
