// The sequence object's frame export: one frame, or every n-th frame of the sequence, saved as
// image files by the host. Both work on the sequence the timeline shows.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "DOM/ScriptFilePath.h"
#include "DOM/ScriptSeconds.h"
#include "DOM/project/AutomationResult.h"
#include "DOM/timeline/SequenceObject.h"
#include "lt/Project.h"
#include "lt/SequenceActions.h"
#include "mk/ISequence.h"
#include "nql/ExportFrame.h"
#include "yrl/Directory.h"
#include "yrl/PathUtils.h"

namespace KVR::DOM {
namespace {

char16_t const kImageExtension[] = u".bmp";
char16_t const kFrameNumberSeparator[] = u"__";

UTF16String FrameFileName(UTF16String const& prefix, std::uint32_t frame)
{
    std::string const number = std::to_string(frame);
    return prefix + kFrameNumberSeparator + UTF16String(number.begin(), number.end()) + kImageExtension;
}

// Whole frames in the sequence; a negative length counts none, and a count beyond the frame
// counter's range is held at its largest value.
std::uint32_t CountFrames(std::int64_t endTicks, std::int64_t ticksPerFrame)
{
    std::int64_t const frames = endTicks > 0 ? endTicks / ticksPerFrame : 0;
    constexpr std::int64_t kMaxFrames = std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(frames < kMaxFrames ? frames : kMaxFrames);
}

}  // namespace

bool SequenceObject::ExportFreezeFrame(KVR::Engine::WholeText const& wholePath, double seconds)
{
    // Every unit the script gave: a NUL is refused, not cut at (it would name another file).
    UTF16String const& path = wholePath.text;
    mSequence = LT::GetActiveSequence();
    if (std::isnan(seconds) || seconds < 0.0 || !mSequence || !IsScriptFilePath(path))
        return false;
    ResetAutomationResult();
    LT::SequenceActions::SetSequencePlayerPosition(mSequence, TicksFromScriptSeconds(seconds));
    NQL::ExportFrame(mSequence, path + kImageExtension, NQL::kExportFrameFormat_BMP);
    return GetAutomationResult().ok;
}

bool SequenceObject::GenerateFrameImages(KVR::Engine::WholeText const& wholePrefix, unsigned int step)
{
    // Every unit the script gave: a NUL is refused, not cut at (it would name another file).
    UTF16String const& prefix = wholePrefix.text;
    mSequence = LT::GetActiveSequence();
    if (!mSequence || !IsScriptFilePath(prefix) || step == 0)
        return false;
    std::int64_t const ticksPerFrame = mSequence->GetFrameRate().GetTicksPerFrame();
    if (ticksPerFrame <= 0)
        return false;
    ResetAutomationResult();
    UTF16String const folder = YRL::PathUtils::GetFullDirectoryPart(prefix);
    // Only a folder the prefix plainly names is made.
    if (!YRL::PathUtils::IsDirectory(folder) && !HasParentPart(prefix))
        YRL::Directory::CreateOnDisk(folder, true);
    std::uint32_t const count = CountFrames(mSequence->GetEndTime().GetTicks(), ticksPerFrame);
    for (std::uint32_t frame = 0; frame < count; frame += step) {
        SetCTIAtFrame(frame);
        NQL::ExportFrame(mSequence, FrameFileName(prefix, frame), NQL::kExportFrameFormat_BMP);
        // The next frame would pass the last one (or the counter's range).
        if (count - frame <= step)
            break;
    }
    return GetAutomationResult().ok;
}

}  // namespace KVR::DOM
