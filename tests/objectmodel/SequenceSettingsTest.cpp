/*
 * Checks what a sequence object reports about its settings and how its setters change them, mostly
 * through script expressions. To test reading, the edited sequence is changed in the host's model
 * with AdjustEdited, and the text that Eval or the C++ object returns is compared with the
 * expected one. To test writing, a script calls a setter, and the model, the host's log and the
 * undo count are looked at afterwards. The last test takes away the registration of the editing
 * mode factory, so the checks that need the factory come before that step.
 */
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "DOM/timeline/SequenceObject.h"
#include "TimelineProjectFixture.h"
#include "kelcore/classref/ClassRegistry.h"
#include "kelcore/classref/NullInterfaceException.h"
#include "lt/IEditingModeFactory.h"
#include "mk/views/Views.h"

namespace objectmodeltest {
namespace {

using host::model::HostModel;
using host::model::Sequence;

class SequenceSettingsTest : public TimelineProjectTest {};

// A guid of the host's editing modes, and one it does not know.
constexpr char const* kDVPalMode = "3E1B4C7D-8A2F-4B6E-9C5D-0F1E2D3C4B5A";
constexpr char const* kUnknownMode = "01234567-89AB-CDEF-0123-456789ABCDEF";

TEST_F(SequenceSettingsTest, TheSettingsReadWhatTheHostHasAtTheTime)
{
    // A frame duration of the largest tick count is expected to read as a rate of 0, the same as a
    // zero or negative duration.
    std::int64_t const kNoFrames = std::numeric_limits<std::int64_t>::max();
    struct Case {
        std::function<void(Sequence&)> setup;
        char const* expression;
        std::string expected;
    };
    // Rates are one second divided by the frame duration: 1001/30000 of a second per frame gives
    // 30000/1001, or 29.97002997002997. The pixel aspect ratio divides likewise, 10/11 giving
    // 0.9090909090909091, and a denominator of 0 reads as 0.
    Case const cases[] = {
        {[](Sequence&) {}, "s.videoFrameSize", "1920,1080"},
        {[](Sequence& q) { q.settings.frameWidth = 720, q.settings.frameHeight = 576; }, "s.videoFrameSize", "720,576"},
        {[](Sequence& q) { q.settings.audioFrameDuration = kSecond / 48000; }, "s.audioFrameRate", "48000"},
        {[&](Sequence& q) { q.settings.audioFrameDuration = kNoFrames; }, "s.audioFrameRate", "0"},
        {[](Sequence& q) { q.settings.audioFrameDuration = 0; }, "s.audioFrameRate", "0"},
        {[](Sequence& q) { q.settings.audioFrameDuration = -5; }, "s.audioFrameRate", "0"},
        {[](Sequence&) {}, "s.videoFrameRate", "25"},
        {[](Sequence& q) { q.videoFrameDuration = kSecond * 1001 / 30000; }, "s.videoFrameRate", "29.97002997002997"},
        {[](Sequence& q) { q.videoFrameDuration = -1; }, "s.videoFrameRate", "0"},
        {[](Sequence&) {}, "s.par", "1"},
        {[](Sequence& q) { q.settings.pixelAspectNumerator = 10, q.settings.pixelAspectDenominator = 11; }, "s.par",
            "0.9090909090909091"},
        {[](Sequence& q) { q.settings.pixelAspectDenominator = 0; }, "s.par", "0"},
        {[](Sequence& q) { q.settings.fieldType = 2; }, "s.fieldType", "2"},
        {[](Sequence&) {}, "s.editingMode", "ffffffff-ffff-ffff-ffff-ffffffffffff"},
        {[](Sequence& q) { q.settings.editingMode = kelcore::utility::Guid::FromString(kDVPalMode); }, "s.editingMode",
            kelcore::utility::Guid::FromString(kDVPalMode).AsStdString()},
        {[](Sequence&) {}, "[s.videoDisplayFormat, s.audioDisplayFormat].join()", "105,200"},
        {[](Sequence& q) { q.settings.previewPresetCodec = 0x6D706732; }, "s.previewPresetCodec", "1836082994"},
        {[](Sequence& q) { q.settings.previewPresetPath = u"/presets/Preview.epr"; }, "s.previewPresetPath",
            "/presets/Preview.epr"},
    };
    Sequence const original = Edited();
    for (Case const& c : cases) {
        // Each case starts from the saved copy; without it the 720 x 576 frame or a zero
        // denominator would carry over into later cases, and those with an empty setup would no
        // longer see the defaults.
        AdjustEdited([&](Sequence& sequence) {
            sequence = original;
            c.setup(sequence);
        });
        EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
    }
}

TEST_F(SequenceSettingsTest, DisplayFormatsAndThePreviewPresetAreSetAsTheyAreGivenAndUndone)
{
    // The number 999 is passed on unchecked: the model, the script and the host's log below show
    // it unchanged.
    EXPECT_EQ(Eval("[s.setVideoDisplayFormat(999), s.setAudioDisplayFormat(201)].join()"), "true,true");
    EXPECT_EQ(Edited().settings.videoDisplayFormat, 999u);
    EXPECT_EQ(Eval("[s.videoDisplayFormat, s.audioDisplayFormat].join()"), "999,201");
    EXPECT_EQ(host::HostLog::Instance().EntriesOf("LT::SequenceActions::SetVideoTimeDisplayFormat").at(0).args,
        (std::vector<std::string> {"Edit", "999"}));
    EXPECT_EQ(Eval("s.setPreviewPresetPath('/presets/MPEG.epr')"), "true");
    EXPECT_EQ(Edited().settings.previewPresetPath, u"/presets/MPEG.epr");
    // Three setters make three undo steps, so one undo takes back the preset path alone and the
    // audio format stays at 201.
    EXPECT_EQ(HostModel::Instance().UndoCount(), 3u);
    EXPECT_EQ(Eval("app.undo()"), "true");
    EXPECT_EQ(Eval("[s.previewPresetPath === '', s.audioDisplayFormat].join()"), "true,201");

    for (char const* call : {"s.setVideoDisplayFormat()", "s.setAudioDisplayFormat('x')", "s.setPreviewPresetPath()"})
        EXPECT_EQ(Eval(call), kBadArguments) << call;
}

// The lines of the project settings, and the editing mode's name from the host's factory.
TEST_F(SequenceSettingsTest, TheProjectPropertiesDescribeTheSequenceInEightLines)
{
    boost::intrusive_ptr<KVR::DOM::SequenceObject> sequence(new KVR::DOM::SequenceObject);
    // The object is bound before the settings are adjusted, so the lines below can match only if
    // it looks them up in the host when asked.
    sequence->SetSequence(host::views::ViewOfSequence(Edited().id));
    AdjustEdited([](Sequence& q) {
        q.settings.pixelAspectNumerator = 10;
        q.settings.pixelAspectDenominator = 11;
        q.settings.fieldType = 1;
        q.settings.editingMode = kelcore::utility::Guid::FromString(kDVPalMode);
    });
    // The vector starts with a line of its own to show that GetProjectProperties appends and does
    // not clear what the caller passed.
    std::vector<kelcore::UTF16String> lines {u"kept"};
    sequence->GetProjectProperties(lines);
    std::vector<std::string> texts;
    for (kelcore::UTF16String const& line : lines)
        texts.push_back(kelcore::utility::UTF16toStdString(line));
    // The ratio 10/11 is rounded to four decimals here, 0.9091, unlike the full value the script
    // property gives.
    EXPECT_EQ(texts,
        (std::vector<std::string> {"kept", "Editing Mode:DV PAL", "Timebase:25.0 frames/second", "Frame Width:1920",
            "Frame Height:1080", "Pixel Aspect Ratio:0.9091", "Fields:1", "Sample Rate:48000 Hz",
            "Display Format:Audio Samples"}));

    // A mode the factory does not know gives an empty name, while a missing factory throws;
    // callers have to expect both.
    AdjustEdited([](Sequence& q) { q.settings.editingMode = kelcore::utility::Guid::FromString(kUnknownMode); });
    EXPECT_EQ(sequence->GetEditingMode(), u"");
    kelcore::classref::UnregisterClass(LT::kEditingModeFactoryClassID);
    EXPECT_THROW(sequence->GetEditingMode(), kelcore::classref::NullInterfaceException);
}

}  // namespace
}  // namespace objectmodeltest
