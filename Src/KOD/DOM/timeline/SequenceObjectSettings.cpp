// The sequence object's settings: display formats, the preview preset, the editing mode and the
// sequence's frame, rates and fields, read from the host at every call.
#include <limits>
#include <string>

#include "DOM/timeline/SequenceObject.h"
#include "kelcore/classref/ClassRegistry.h"
#include "kelcore/classref/NullInterfaceException.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/IEditingModeFactory.h"
#include "lt/SequenceActions.h"
#include "lt/SequencePreviewPresets.h"
#include "lt/SettingsDescriptions.h"
#include "mk/ISequence.h"

namespace KVR::DOM {
namespace {

// The editing-mode text of a sequence that has none.
constexpr char16_t const* kNoEditingMode = u"ffffffff-ffff-ffff-ffff-ffffffffffff";
// The duration of the rate of no frames.
constexpr std::int64_t kNoFrameDuration = std::numeric_limits<std::int64_t>::max();

// Passed along by SetPreviewRenderingPresetPath so that a change of preset can be undone.
constexpr bool kUndoablePresetChange = true;

// Turns the ticks of one frame into frames per second: a duration of a twenty-fifth of
// kTicksPerSecond gives 25.0.
double RateOf(kelmediatypes::FrameRate const& rate)
{
    // The largest duration needs its own test, since dividing by it would give a tiny rate instead
    // of 0. The test for zero and below keeps the division valid and the rate from being negative.
    std::int64_t const duration = rate.GetTicksPerFrame();
    if (duration == kNoFrameDuration || duration <= 0)
        return 0.0;
    return static_cast<double>(kelmediatypes::kTicksPerSecond) / static_cast<double>(duration);
}

UTF16String Unsigned(std::uint32_t value)
{
    return kelcore::utility::UTF8to16(std::to_string(value));
}

}  // namespace

unsigned int SequenceObject::GetVideoTimeDisplayFormat() const
{
    return LT::SequenceActions::GetVideoTimeDisplayFormat(mSequence);
}

// The host's action reports nothing back, so true means just that the call returned. The audio
// format and the preview preset setters answer in the same way.
bool SequenceObject::SetVideoTimeDisplayFormat(unsigned int format)
{
    LT::SequenceActions::SetVideoTimeDisplayFormat(mSequence, static_cast<kelmediatypes::TimeDisplay>(format));
    return true;
}

unsigned int SequenceObject::GetAudioTimeDisplayFormat() const
{
    return LT::SequenceActions::GetAudioTimeDisplayFormat(mSequence);
}

bool SequenceObject::SetAudioTimeDisplayFormat(unsigned int format)
{
    LT::SequenceActions::SetAudioTimeDisplayFormat(mSequence, static_cast<kelmediatypes::TimeDisplay>(format));
    return true;
}

UTF16String SequenceObject::GetPreviewRenderingPresetPath() const
{
    return LT::SequencePreviewPresets::GetPreviewRenderingPresetPath(mSequence);
}

bool SequenceObject::SetPreviewRenderingPresetPath(UTF16String const& path)
{
    LT::SequencePreviewPresets::SetPreviewRenderingPresetPath(mSequence, path, kUndoablePresetChange);
    return true;
}

unsigned int SequenceObject::GetPreviewRenderingPresetCodec() const
{
    return LT::SequencePreviewPresets::GetPreviewRenderingPresetCodec(mSequence);
}

UTF16String SequenceObject::GetEditingModeGUID() const
{
    // Asked first, so that a sequence without a mode yields the fixed text rather than whatever
    // the getter would give.
    if (!LT::SequenceActions::HasEditingModeGUID(mSequence))
        return kNoEditingMode;
    return LT::SequenceActions::GetEditingModeGUID(mSequence).AsString();
}

// The host stores the mode as a GUID, so its name has to be found among the modes the factory
// lists. A sequence without a mode, or with one that is not listed, gives an empty text.
UTF16String SequenceObject::GetEditingMode() const
{
    kelcore::classref::InterfaceRef<LT::IEditingModeFactory, kelcore::classref::Unknown> const factory
        = kelcore::classref::CreateClassInstanceRef<LT::IEditingModeFactory>(LT::kEditingModeFactoryClassID);
    // Both sides of the comparison come from AsString, so they are written alike and can be
    // compared as text.
    UTF16String const wanted = GetEditingModeGUID();
    for (LT::EditingMode const& mode : factory->GetEditingModes())
        if (mode.guid.AsString() == wanted)
            return mode.name;
    return UTF16String();
}

// Width comes first, then height: a 1920 by 1080 frame gives {1920, 1080}.
std::vector<unsigned int> SequenceObject::GetFrameSize() const
{
    MK::FrameRect const bounds = mSequence->GetFrameBounds();
    return {bounds.Width(), bounds.Height()};
}

// An audio frame is one sample here, so this is the sample rate: 48000.0 for 48 kHz sound.
double SequenceObject::GetAudioFrameRate() const
{
    return RateOf(mSequence->GetAudioFrameRate());
}

double SequenceObject::GetVideoFrameRate() const
{
    return RateOf(mSequence->GetFrameRate());
}

double SequenceObject::GetVideoPixelAspectRatio() const
{
    kelmediatypes::PixelAspectRatio const ratio = mSequence->GetPixelAspectRatio();
    // A ratio without a denominator gives 0.0 instead of a division by zero; 10 to 11 gives about
    // 0.909.
    if (ratio.denominator == 0)
        return 0.0;
    return static_cast<double>(ratio.numerator) / static_cast<double>(ratio.denominator);
}

unsigned int SequenceObject::GetFieldType() const
{
    return mSequence->GetFieldType();
}

UTF16String SequenceObject::GetGUID() const
{
    return mSequence->GetGUID().AsString();
}

// Appends eight lines and leaves what the caller's vector already holds, so calling it twice with
// the same vector doubles them.
void SequenceObject::GetProjectProperties(std::vector<UTF16String>& lines) const
{
    namespace describe = LT::SettingsDescriptions;
    MK::ISequence const& sequence = *mSequence;
    MK::FrameRect const bounds = sequence.GetFrameBounds();
    // Values and labels are matched by position. A new line needs an entry at the same place in
    // both arrays.
    UTF16String const values[] = {
        GetEditingMode(),
        describe::CreateVideoTimebaseString(sequence.GetFrameRate(), describe::kSuffix_Long, 0),
        Unsigned(bounds.Width()),
        Unsigned(bounds.Height()),
        describe::CreatePixelAspectRatioString(sequence.GetPixelAspectRatio()),
        Unsigned(sequence.GetFieldType()),
        describe::CreateAudioSampleRateString(sequence.GetAudioFrameRate(), describe::kSuffix_Short),
        describe::CreateAudioTimeDisplayString(LT::SequenceActions::GetAudioTimeDisplayFormat(mSequence)),
    };
    char16_t const* const labels[] = {u"Editing Mode:", u"Timebase:", u"Frame Width:", u"Frame Height:",
        u"Pixel Aspect Ratio:", u"Fields:", u"Sample Rate:", u"Display Format:"};
    // This catches a missing entry but not a changed order.
    static_assert(std::size(labels) == std::size(values), "one label per line");
    // The value follows the colon directly, without a blank: "Frame Width:1920". A sequence
    // without an editing mode gives the bare "Editing Mode:".
    for (std::size_t line = 0; line < std::size(labels); ++line)
        lines.push_back(UTF16String(labels[line]) + values[line]);
}

}  // namespace KVR::DOM
