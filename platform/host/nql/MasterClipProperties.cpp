/*
 * Describes a master clip as lines of text, appended to the caller's list in a fixed order: name,
 * file, duration, video, audio. The name and duration appear for every clip found, the others only
 * when the clip has that data. Texts already in the list are kept.
 */
#include "nql/MasterClipProperties.h"

#include "kelcore/utility/StringConversion.h"
#include "kelmediatypes/FrameRate.h"
#include "mk/IMasterClip.h"
#include "mk/views/Views.h"
#include "model/HostModel.h"

namespace NQL {
namespace {

using kelcore::UTF16String;
using kelcore::utility::NumberToString;

UTF16String Decimal(double value)
{
    return NumberToString(value, 1, 2, kelcore::utility::kNumberFormat_TrimTrailingZeros, 31);
}

double PerSecond(std::int64_t duration)
{
    // Takes the length of one frame in ticks and gives the rate. Audio uses it too, with the
    // length of one sample, so the result is then in Hz.
    return kelmediatypes::FrameRate(duration).GetFramesPerSecond();
}

}  // namespace

void GetMasterClipPropertiesDescription(MK::IMasterClipRef const& masterClip, std::vector<UTF16String>& texts)
{
    host::model::MasterClip const* const clip
        = host::model::HostModel::Instance().FindMasterClip(host::views::EntryOf(masterClip));
    if (!clip)
        return;
    texts.push_back(u"Name: " + clip->name);
    if (!clip->media.empty() && !clip->media.front().path.empty())
        texts.push_back(u"File: " + kelcore::utility::UTF8to16(clip->media.front().path));
    // Both sides are converted before dividing, so half a second's ticks give 0.5 and not 0.
    double const seconds = static_cast<double>(clip->duration) / static_cast<double>(kelmediatypes::kTicksPerSecond);
    texts.push_back(u"Duration: " + Decimal(seconds) + u" s");
    if (clip->video)
        texts.push_back(u"Video: " + NumberToString(clip->video->width) + u" x " + NumberToString(clip->video->height)
            + (clip->still ? UTF16String(u", still image")
                           : u", " + Decimal(PerSecond(clip->video->frameDuration)) + u" fps"));
    if (clip->audioFrameDuration)
        texts.push_back(u"Audio: " + Decimal(PerSecond(*clip->audioFrameDuration)) + u" Hz");
}

}  // namespace NQL
