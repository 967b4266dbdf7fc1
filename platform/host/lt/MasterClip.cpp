/*
 * Reads a master clip's path and still state and edits its in and out points in the host model.
 * The class keeps only a clip reference and looks the entry up on each call. The public setters
 * log their arguments and go through SetPoint or SetAVPoints, where PointsOf picks the video and
 * audio points concerned and Aligned turns the time into ticks within the media. EditClip wraps
 * each change in a model edit, and a change that returns false reports that nothing was edited.
 */
#include "lt/MasterClip.h"

#include <algorithm>
#include <string>

#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "mk/IMasterClip.h"
#include "mk/views/Views.h"
#include "model/HostModel.h"
#include "model/MediaTypes.h"

namespace LT {
namespace {

using host::model::ClipPoints;
using host::model::HostModel;
using host::model::ProjectState;
using kelmediatypes::FrameRate;
using kelmediatypes::TickTime;

enum class Point { kIn, kOut, kDuration };

std::string MediaText(kelcore::utility::Guid const& type)
{
    if (type == host::model::kVideoMediaType)
        return "video";
    if (type == host::model::kAudioMediaType)
        return "audio";
    if (type == host::model::kAnyMediaType)
        return "any";
    // Any other type is logged as its Guid text.
    return type.AsStdString();
}

// The point lists the media type names on a clip that has that media.
std::vector<ClipPoints*> PointsOf(host::model::MasterClip& clip, kelcore::utility::Guid const& type)
{
    // The pointers lead into the clip passed in, so they must not outlive the edit that supplied
    // it. An empty result means the clip has no media of that type.
    std::vector<ClipPoints*> points;
    bool const any = type == host::model::kAnyMediaType;
    if ((any || type == host::model::kVideoMediaType) && clip.video)
        points.push_back(&clip.videoPoints);
    // A non-zero audio frame duration is what marks the clip as having audio.
    if ((any || type == host::model::kAudioMediaType) && clip.audioFrameDuration)
        points.push_back(&clip.audioPoints);
    return points;
}

// With frames of 100 ticks, a time in frame 2 becomes 200; if the media lasts only 150, the result
// is 150. With kAlignment_Exact the ticks are only clamped.
std::int64_t Aligned(TickTime time, Alignment alignment, FrameRate const& rate, std::int64_t duration)
{
    std::int64_t ticks = time.GetTicks();
    std::int64_t const frame = rate.GetTicksPerFrame();
    // A time far off the media has no frame a tick count holds; clamping it gives the same end.
    std::int64_t aligned = 0;
    // The rate is tested before ToFrame64 is called with it. On overflow the builtin returns true,
    // so the unaligned ticks go on to the clamp.
    if (alignment == kAlignment_Frame && frame > 0 && rate != kelmediatypes::kFrameRate_Zero
        && !__builtin_mul_overflow(time.ToFrame64(rate), frame, &aligned))
        ticks = aligned;
    // std::clamp requires its upper bound not to be below the lower, so duration must be 0 or
    // more.
    return std::clamp<std::int64_t>(ticks, 0, duration);
}

void Record(char const* call, std::vector<std::string> args)
{
    host::HostLog::Instance().Record(call, std::move(args));
}

std::string ClipName(MK::IMasterClipRef const& clip)
{
    // A clip that the model does not find still gets a name for the log, so logging works ahead of
    // an edit that will fail.
    host::model::MasterClip const* const found = HostModel::Instance().FindMasterClip(host::views::EntryOf(clip));
    return found ? kelcore::utility::UTF16toStdString(found->name) : "(none)";
}

// Applies the change to the clip's entry as one undo step.
template <class Change>
bool EditClip(MK::IMasterClipRef const& clip, Change change)
{
    host::model::EntryId const entry = host::views::EntryOf(clip);
    return HostModel::Instance().Edit([&](ProjectState& state) {
        auto const found = state.masterClips.find(entry);
        // The && keeps the change from running on a missing clip; the edit then returns false.
        return found != state.masterClips.end() && change(found->second);
    });
}

bool SetPoint(MK::IMasterClipRef const& clip, kelcore::utility::Guid const& type, Point which, TickTime time,
    Alignment alignment, FrameRate const& rate)
{
    return EditClip(clip, [&](host::model::MasterClip& master) {
        std::vector<ClipPoints*> const points = PointsOf(master, type);
        for (ClipPoints* point : points) {
            // The clip's own duration is the limit for video and audio points alike.
            std::int64_t const ticks = Aligned(time, alignment, rate, master.duration);
            if (which == Point::kIn)
                point->in = ticks;
            if (which == Point::kOut)
                point->out = ticks;
            if (which == Point::kDuration) {
                // An unset in point counts as 0. With in 300, a duration of 500 and media of 600,
                // the sum 800 is cut to 600; a sum that overflows gives the end of the media as
                // well.
                std::int64_t out = 0;
                point->out = __builtin_add_overflow(point->in.value_or(0), ticks, &out)
                    ? master.duration
                    : std::min(out, master.duration);
            }
        }
        // True once a point list was found, even if the stored value is the same as before.
        return !points.empty();
    });
}

void ClearPoint(MK::IMasterClipRef const& clip, kelcore::utility::Guid const& type, Point which)
{
    EditClip(clip, [&](host::model::MasterClip& master) {
        bool changed = false;
        for (ClipPoints* point : PointsOf(master, type)) {
            // Any value other than kIn selects the out point.
            std::optional<std::int64_t>& value = which == Point::kIn ? point->in : point->out;
            // Read before the reset below, which would erase the answer. If no point was set, the
            // edit returns false.
            changed = changed || value.has_value();
            value.reset();
        }
        return changed;
    });
}

// The video and the audio point of one action, as one undo step.
void SetAVPoints(MK::IMasterClipRef const& clip, Point which, TickTime video, TickTime audio, Alignment alignment,
    FrameRate const& videoRate, FrameRate const& audioRate)
{
    // Each SetPoint call makes its own Edit inside this one, which is why the state parameter goes
    // unnamed here.
    HostModel::Instance().Edit([&](ProjectState&) {
        // Both results are stored before they are combined; calling SetPoint directly on each side
        // of the || would skip audio whenever video succeeded. A clip with only one of the two
        // media still counts as changed.
        bool const videoChanged = SetPoint(clip, host::model::kVideoMediaType, which, video, alignment, videoRate);
        bool const audioChanged = SetPoint(clip, host::model::kAudioMediaType, which, audio, alignment, audioRate);
        return videoChanged || audioChanged;
    });
}

std::vector<std::string> PointArgs(MK::IMasterClipRef const& clip, kelcore::utility::Guid const& type, TickTime time,
    SplitEdit split, Alignment alignment, FrameRate const& rate)
{
    return {ClipName(clip), MediaText(type), std::to_string(time.GetTicks()), std::to_string(split),
        std::to_string(alignment), std::to_string(rate.GetTicksPerFrame())};
}

}  // namespace

MasterClip::MasterClip(MK::IMasterClipRef const& clip) : mClip(clip) {}

void MasterClip::GetFilePath(kelcore::UTF16String& path) const
{
    host::model::MasterClip const* const clip = HostModel::Instance().FindMasterClip(host::views::EntryOf(mClip));
    // Takes the path of the first media entry. The output is always assigned, and becomes empty
    // when the clip is not found or has no media.
    path = clip && !clip->media.empty() ? kelcore::utility::UTF8to16(clip->media.front().path) : kelcore::UTF16String();
}

bool MasterClip::IsStill() const
{
    host::model::MasterClip const* const clip = HostModel::Instance().FindMasterClip(host::views::EntryOf(mClip));
    // A clip that is not found counts as no still.
    return clip && clip->still;
}

void MasterClip::ClearInPoint(kelcore::utility::Guid const& mediaType, SplitEdit split)
{
    // The split value goes to the log only; the media type alone decides which points are cleared.
    Record("LT::MasterClip::ClearInPoint", {ClipName(mClip), MediaText(mediaType), std::to_string(split)});
    ClearPoint(mClip, mediaType, Point::kIn);
}

void MasterClip::ClearOutPoint(kelcore::utility::Guid const& mediaType, SplitEdit split)
{
    Record("LT::MasterClip::ClearOutPoint", {ClipName(mClip), MediaText(mediaType), std::to_string(split)});
    ClearPoint(mClip, mediaType, Point::kOut);
}

void MasterClip::SetInPoint(kelcore::utility::Guid const& mediaType, TickTime time, SplitEdit split,
    Alignment alignment, FrameRate const& videoRate, FrameRate const&)
{
    Record("LT::MasterClip::SetInPoint", PointArgs(mClip, mediaType, time, split, alignment, videoRate));
    // The one rate passed on applies to audio points too when the alignment is by frame;
    // kAlignment_Exact keeps them to the tick.
    SetPoint(mClip, mediaType, Point::kIn, time, alignment, videoRate);
}

void MasterClip::SetOutPoint(kelcore::utility::Guid const& mediaType, TickTime time, SplitEdit split,
    Alignment alignment, FrameRate const& videoRate, FrameRate const&)
{
    Record("LT::MasterClip::SetOutPoint", PointArgs(mClip, mediaType, time, split, alignment, videoRate));
    SetPoint(mClip, mediaType, Point::kOut, time, alignment, videoRate);
}

void MasterClip::SetDuration(kelcore::utility::Guid const& mediaType, TickTime duration, SplitEdit split,
    Alignment alignment, FrameRate const& videoRate, FrameRate const&)
{
    Record("LT::MasterClip::SetDuration", PointArgs(mClip, mediaType, duration, split, alignment, videoRate));
    // The duration is itself aligned and clamped to the media before SetPoint adds it to the in
    // point.
    SetPoint(mClip, mediaType, Point::kDuration, duration, alignment, videoRate);
}

void MasterClip::SetAVInPoints(
    TickTime video, TickTime audio, Alignment alignment, FrameRate const& videoRate, FrameRate const& audioRate)
{
    Record("LT::MasterClip::SetAVInPoints",
        {ClipName(mClip), std::to_string(video.GetTicks()), std::to_string(audio.GetTicks()), std::to_string(alignment),
            std::to_string(videoRate.GetTicksPerFrame())});
    // Each media gets its own time and rate here, while the log line above holds both times but
    // only the video rate.
    SetAVPoints(mClip, Point::kIn, video, audio, alignment, videoRate, audioRate);
}

void MasterClip::SetAVOutPoints(
    TickTime video, TickTime audio, Alignment alignment, FrameRate const& videoRate, FrameRate const& audioRate)
{
    Record("LT::MasterClip::SetAVOutPoints",
        {ClipName(mClip), std::to_string(video.GetTicks()), std::to_string(audio.GetTicks()), std::to_string(alignment),
            std::to_string(videoRate.GetTicksPerFrame())});
    // Takes the same path as the in points, so the two out points also form one undo step.
    SetAVPoints(mClip, Point::kOut, video, audio, alignment, videoRate, audioRate);
}

}  // namespace LT
