/*
 * Gives scripts the properties of one master clip and lets them move its in and out points.
 * SetClip and SetParentItem supply the clip and its owning project item after construction, and
 * the members then work on those. Point and duration edits share one path, EditAt, which converts
 * seconds to ticks, fetches the item's frame rate and runs a small change on the clip. Tags, the
 * XMP path and filter analysis are instead looked up in other managers by the clip's media id.
 */
#include "DOM/project/MasterClipObject.h"

#include <limits>

#include "DOM/ScriptSeconds.h"
#include "kelcore/debug/Contract.h"
#include "kelcore/utility/StringConversion.h"
#include "kelmediatypes/FrameRate.h"
#include "lt/AutoEdit.h"
#include "lt/MasterClip.h"
#include "lt/ProjectItemHelpers.h"
#include "lt/Utilities.h"
#include "lt/VZTagUtils.h"
#include "mk/IAudioClip.h"
#include "mk/IVideoClip.h"
#include "mk/MediaType.h"
#include "vcw/VCWManager.h"
#include "vz/VZPluginManager.h"

namespace KVR::DOM {

using kelcore::classref::QueryInterfaceRef;
using kelmediatypes::FrameRate;

namespace {

// What every in and out point edit passes: split edit, and the alignment of video and audio.
constexpr LT::SplitEdit kSplitEdit = LT::kSplitEdit_Split;
// The audio-only edits pass the exact alignment; the other edits that set a time, including those
// for video and audio together, pass the frame one.
constexpr LT::Alignment kVideoAlignment = LT::kAlignment_Frame;
constexpr LT::Alignment kAudioAlignment = LT::kAlignment_Exact;
// The first clip of a media type.
constexpr std::uint32_t kFirstClip = 0;
// The frame duration that stands for no frame rate at all.
constexpr std::int64_t kNoFrameDuration = std::numeric_limits<std::int64_t>::max();

MemberRow<MasterClipObject> const kRows[] = {
    {u"name", Property<&MasterClipObject::GetName>()},
    {u"filePath", Property<&MasterClipObject::GetFilePath>()},
    {u"duration", Property<&MasterClipObject::GetDuration>()},
    {u"isStill", Property<&MasterClipObject::IsStill>()},
    {u"hasVideo", Property<&MasterClipObject::HasVideoStream>()},
    {u"hasAudio", Property<&MasterClipObject::HasAudioStream>()},
    {u"fps", Property<&MasterClipObject::GetFPS>()},
    {u"videoFrameSize", Property<&MasterClipObject::GetFrameSize>()},
    {u"setInPoint", Method<&MasterClipObject::SetInPoint>(), Parameters(u"seconds")},
    {u"setOutPoint", Method<&MasterClipObject::SetOutPoint>(), Parameters(u"seconds")},
    {u"setVideoInPoint", Method<&MasterClipObject::SetVideoInPoint>(), Parameters(u"seconds")},
    {u"setVideoOutPoint", Method<&MasterClipObject::SetVideoOutPoint>(), Parameters(u"seconds")},
    {u"setAudioInPoint", Method<&MasterClipObject::SetAudioInPoint>(), Parameters(u"seconds")},
    {u"setAudioOutPoint", Method<&MasterClipObject::SetAudioOutPoint>(), Parameters(u"seconds")},
    {u"clearInPoint", Method<&MasterClipObject::ClearInPoint>()},
    {u"clearOutPoint", Method<&MasterClipObject::ClearOutPoint>()},
    {u"setDuration", Method<&MasterClipObject::SetDuration>(), Parameters(u"seconds")},
    {u"getAATags", Method<&MasterClipObject::GetAllAATags>()},
    {u"getXMPPath", Method<&MasterClipObject::GetXMPPath>()},
    {u"isAnalyzedForFilter", Method<&MasterClipObject::IsAnalyzedForFilter>(), Parameters(u"filterName")},
};

}  // namespace

// Only binds the script names; the object has no clip until SetClip is called.
MasterClipObject::MasterClipObject()
{
    RegisterRows(*this, kRows);
}

MasterClipObject::~MasterClipObject()
{
    // Explicit releases fix the order as duration, item, clip, whatever order the fields are
    // declared in. A duration object still held by a script lives on.
    mDurationObject.reset();
    mParentItem.Reset();
    mClip.Reset();
}

// Must be given a clip before the other members are used, since they go through mClip without
// checking it.
void MasterClipObject::SetClip(MK::IMasterClipRef const& clip)
{
    mClip = clip;
}

// Needed only by the edits that take a time, which get their frame rate from this item.
void MasterClipObject::SetParentItem(MK::IProjectItemRef const& item)
{
    mParentItem = item;
}

UTF16String MasterClipObject::GetName() const
{
    return mClip->GetName();
}

// AppObject's file comparison finds imported clips by exact equality with this text, so a change
// in its form would break that match.
UTF16String MasterClipObject::GetFilePath() const
{
    UTF16String path;
    LT::MasterClip(mClip).GetFilePath(path);
    return path;
}

ObjectPtr MasterClipObject::GetDuration()
{
    // A new object for each read: a duration handed out earlier keeps its value, and the field
    // holds just the latest one.
    mDurationObject.reset(new TimeObject);
    mDurationObject->SetTickTime(LT::ProjectItemHelpers::GetMediaDuration(mClip));
    return mDurationObject;
}

bool MasterClipObject::IsStill() const
{
    return LT::MasterClip(mClip).IsStill();
}

bool MasterClipObject::HasVideoStream() const
{
    return mClip->HasMedia(MK::kMediaType_Video);
}

bool MasterClipObject::HasAudioStream() const
{
    return mClip->HasMedia(MK::kMediaType_Audio);
}

// A frame duration of zero or less has no rate either: 0, not a division by it.
double MasterClipObject::GetFPS() const
{
    // The value that stays when the clip has neither video nor audio.
    std::int64_t duration = kelmediatypes::kFrameRate_Zero.GetTicksPerFrame();
    // Video decides when there is any; the audio rate is asked for only in a clip without video.
    if (mClip->HasMedia(MK::kMediaType_Video))
        duration = LT::Utilities::GetVideoClipFrameRate(
            QueryInterfaceRef<MK::IVideoClip>(mClip->GetClip(MK::kMediaType_Video, kFirstClip)))
                       .GetTicksPerFrame();
    else if (mClip->HasMedia(MK::kMediaType_Audio))
        duration = LT::Utilities::GetAudioClipFrameRate(
            QueryInterfaceRef<MK::IAudioClip>(mClip->GetClip(MK::kMediaType_Audio, kFirstClip)))
                       .GetTicksPerFrame();
    if (duration == kNoFrameDuration || duration <= 0)
        return 0.0;
    // Both sides become double before dividing, so fractional rates survive. A frame lasting a
    // twenty-fifth of kTicksPerSecond gives 25.0; with integers, a rate of 29.97 would come out as
    // 29.
    return static_cast<double>(kelmediatypes::kTicksPerSecond) / static_cast<double>(duration);
}

// Always answers two numbers, so a script can read both without checking the length; a clip
// without video gives 0 and 0.
std::vector<unsigned int> MasterClipObject::GetFrameSize() const
{
    std::vector<unsigned int> size;
    if (!mClip->HasMedia(MK::kMediaType_Video)) {
        size = {0, 0};
        return size;
    }
    std::int32_t rect[4] = {};
    QueryInterfaceRef<MK::IVideoClip>(mClip->GetClip(MK::kMediaType_Video, kFirstClip))->GetFrameRect(rect);
    // The third and fourth values are taken as the size, and the first two are not looked at: a
    // rect of 0, 0, 1920, 1080 gives 1920 and 1080.
    size.push_back(static_cast<unsigned int>(rect[2]));
    size.push_back(static_cast<unsigned int>(rect[3]));
    return size;
}

// Every point edit: the seconds become ticks first (a time no tick count holds fails before the
// host is asked), then the change runs with the owning item's frame rate.
template <class Change>
bool MasterClipObject::EditAt(double seconds, Change change)
{
    kelmediatypes::TickTime const time = TicksFromScriptSeconds(seconds);
    // The rate comes from the owning project item, not from the clip's streams as in GetFPS.
    FrameRate const rate = LT::ProjectItemHelpers::GetProjectItemFrameRate(mParentItem);
    LT::MasterClip clip(mClip);
    change(clip, time, rate);
    // Says that the steps ran without throwing; a time that cannot be converted leaves by
    // exception, not as false.
    return true;
}

bool MasterClipObject::SetInPoint(double seconds)
{
    return EditAt(seconds, [](LT::MasterClip& clip, kelmediatypes::TickTime time, FrameRate rate) {
        // The old in point is cleared for any media type first, including one set through
        // SetVideoInPoint or SetAudioInPoint alone; then video and audio get the same time and
        // rate.
        clip.ClearInPoint(MK::kMediaType_Any, kSplitEdit);
        clip.SetAVInPoints(time, time, kVideoAlignment, rate, rate);
    });
}

bool MasterClipObject::SetOutPoint(double seconds)
{
    return EditAt(seconds, [](LT::MasterClip& clip, kelmediatypes::TickTime time, FrameRate rate) {
        // Same order as for the in point: clear for any media type, then set video and audio
        // together.
        clip.ClearOutPoint(MK::kMediaType_Any, kSplitEdit);
        clip.SetAVOutPoints(time, time, kVideoAlignment, rate, rate);
    });
}

bool MasterClipObject::SetVideoInPoint(double seconds)
{
    // Names only the video type and clears nothing beforehand, so the audio in point is not part
    // of this edit.
    return EditAt(seconds, [](LT::MasterClip& clip, kelmediatypes::TickTime time, FrameRate rate) {
        clip.SetInPoint(MK::kMediaType_Video, time, kSplitEdit, kVideoAlignment, rate, rate);
    });
}

bool MasterClipObject::SetVideoOutPoint(double seconds)
{
    return EditAt(seconds, [](LT::MasterClip& clip, kelmediatypes::TickTime time, FrameRate rate) {
        clip.SetOutPoint(MK::kMediaType_Video, time, kSplitEdit, kVideoAlignment, rate, rate);
    });
}

bool MasterClipObject::SetAudioInPoint(double seconds)
{
    // Exact alignment does not ask for a move to a frame boundary: at 25 frames a second, 1.01
    // seconds lies between the frames at 1.00 and 1.04.
    return EditAt(seconds, [](LT::MasterClip& clip, kelmediatypes::TickTime time, FrameRate rate) {
        clip.SetInPoint(MK::kMediaType_Audio, time, kSplitEdit, kAudioAlignment, rate, rate);
    });
}

bool MasterClipObject::SetAudioOutPoint(double seconds)
{
    return EditAt(seconds, [](LT::MasterClip& clip, kelmediatypes::TickTime time, FrameRate rate) {
        clip.SetOutPoint(MK::kMediaType_Audio, time, kSplitEdit, kAudioAlignment, rate, rate);
    });
}

// Clears for any media type. It bypasses EditAt because it needs neither a time nor a frame rate,
// and so works without a parent item.
bool MasterClipObject::ClearInPoint()
{
    LT::MasterClip(mClip).ClearInPoint(MK::kMediaType_Any, kSplitEdit);
    return true;
}

bool MasterClipObject::ClearOutPoint()
{
    LT::MasterClip(mClip).ClearOutPoint(MK::kMediaType_Any, kSplitEdit);
    return true;
}

// Here the seconds are a length, not a position, though they take the same conversion. The edit
// covers any media type with frame alignment.
bool MasterClipObject::SetDuration(double seconds)
{
    return EditAt(seconds, [](LT::MasterClip& clip, kelmediatypes::TickTime time, FrameRate rate) {
        clip.SetDuration(MK::kMediaType_Any, time, kSplitEdit, kVideoAlignment, rate, rate);
    });
}

// Tag names in the order of the media's tag ids. No manager, no media for the clip and no tags all
// give the same empty list.
std::vector<UTF16String> MasterClipObject::GetAllAATags() const
{
    std::vector<UTF16String> tags;
    kelcore::classref::InterfaceRef<VCW::IVCWManager> const manager = VCW::GetVCWManager();
    if (!manager)
        return tags;
    boost::shared_ptr<VCW::IVCWMedia> const media = manager->GetMedia(LT::AutoEdit::GetVCWMediaIdForMasterClip(mClip));
    if (!media)
        return tags;
    for (std::uint32_t tag : media->GetTagIDs()) {
        boost::shared_ptr<VCW::IVCWTagInfo> const tagInfo = manager->GetTagDepot()->GetTagInfo(tag);
        // Stands before the dereference below: an id without tag info is a broken contract, not a
        // tag to skip.
        kelcore::debug::CheckInputContract(tagInfo != nullptr, "tagInfo != NULL", "Src/KOD/MasterClipObject",
            "std::vector<kelcore::UTF16String> KVR::DOM::MasterClipObject::GetAllAATags() const", 534);
        tags.push_back(tagInfo->GetName());
    }
    return tags;
}

// Takes the same two lookups as GetAllAATags; an empty text means that the manager or the media is
// missing, or that the path itself is empty.
UTF16String MasterClipObject::GetXMPPath() const
{
    kelcore::classref::InterfaceRef<VCW::IVCWManager> const manager = VCW::GetVCWManager();
    if (!manager)
        return {};
    boost::shared_ptr<VCW::IVCWMedia> const media = manager->GetMedia(LT::AutoEdit::GetVCWMediaIdForMasterClip(mClip));
    if (!media)
        return {};
    return kelcore::utility::StdToUTF16String(media->GetXMPPath());
}

// The first module whose name matches exactly decides. False therefore has two meanings: the
// filter still needs analysis for this clip, or no module has that name.
bool MasterClipObject::IsAnalyzedForFilter(UTF16String const& filterName) const
{
    std::vector<VZ::IVZFilterModuleRef> modules;
    VZ::GetVZPluginManager()->GetFilterModules(modules);
    for (VZ::IVZFilterModuleRef const& module : modules)
        if (module->GetName() == filterName)
            return !LT::VZTagUtils::NeedsAnalysisForFilter(module, LT::AutoEdit::GetVCWMediaIdForMasterClip(mClip));
    return false;
}

}  // namespace KVR::DOM
