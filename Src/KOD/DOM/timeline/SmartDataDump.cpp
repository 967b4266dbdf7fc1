// The track-item object's data files: the clip's smart-trim sections and object tracking, and
// its entry of the sequence's smart-mix file.
#include "DOM/ScriptFilePath.h"
#include "DOM/component/ComponentObject.h"
#include "DOM/timeline/TrackItemObject.h"
#include "kelcore/classref/ClassRegistry.h"
#include "kelcore/classref/NullInterfaceException.h"
#include "lt/ObjectTracking.h"
#include "lt/SmartTrimManager.h"
#include "mk/IXMLFileWriter.h"

namespace KVR::DOM {
namespace {

using kelcore::utility::ImmutableString;
using kelmediatypes::TickTime;

ImmutableString const kSmartDataKey(u"SmartData");
ImmutableString const kSmartTrimDataKey(u"SmartTrimData");
ImmutableString const kKey_SmartTrimSections(u"STSections");
ImmutableString const kKey_SmartTrimSection(u"STSection");

ImmutableString const kTrackItemKey(u"TrackItem");
ImmutableString const kKeyFramesListKey(u"KeyFramesList");
ImmutableString const kKeyFrameDatakey(u"KeyFrame");
ImmutableString const kTimeKey(u"Time");
ImmutableString const kValueKey(u"Value");

// The version of the smart-data format.
constexpr std::int32_t kSmartDataVersion = 1;

char16_t const kAudioMediaType[] = u"Audio";
char16_t const kVolumeComponent[] = u"Volume";
char16_t const kClipVolumeParam[] = u"Clip Volume";

constexpr float kTicksPerSecondSingle = static_cast<float>(kelmediatypes::kTicksPerSecond);

}  // namespace

bool TrackItemObject::DumpSmartDataToFile(KVR::Engine::WholeText const& wholePath)
{
    // Every unit the script gave: a NUL is refused, not cut at (it would name another file).
    UTF16String const& path = wholePath.text;
    MK::IXMLFileWriterRef const writer
        = kelcore::classref::CreateClassInstanceRef<MK::IXMLFileWriter>(MK::kXMLFileWriterClassID);
    boost::shared_ptr<MK::DataWriter> const root = writer->GetRoot();
    if (!root)
        return false;
    boost::shared_ptr<MK::DataWriter> smartData = root->Child(kSmartDataKey);
    smartData->SetVersion(kSmartDataVersion);

    kelcore::classref::InterfaceRef<LT::SmartTrim::ISmartTrimManager> const manager
        = LT::SmartTrim::GetSmartTrimManagerInstance();
    LT::SmartTrim::SectionMap sections;
    manager->GetTrimmableSections(mTrackItem, sections);
    bool written = false;
    if (!sections.empty()) {
        smartData->Child(kSmartTrimDataKey)->WriteMap(kKey_SmartTrimSections, kKey_SmartTrimSection, sections);
        written = true;
    }
    if (LT::ObjTrack::DumpObjectTrackData(smartData, mTrackItem))
        written = true;
    // A save that fails is the caller's failure too.
    return written && IsScriptFilePath(path) && writer->Save(path);
}

bool TrackItemObject::DumpSmartMixDataToFile(boost::shared_ptr<MK::DataWriter> const& list, std::uint32_t index)
{
    if (GetMediaType() != kAudioMediaType)
        return false;
    boost::intrusive_ptr<ComponentObject> volume;
    for (boost::intrusive_ptr<ComponentObject> const& component : mComponents)
        if (component && component->GetName() == kVolumeComponent) {
            volume = component;
            break;
        }
    if (!volume)
        return false;
    // Each value is read at its keyframe's own tick: the seconds written, in single precision,
    // need not lead back to that tick.
    std::vector<TickTime> const keyframes = volume->GetParamKeyframeTicks(kClipVolumeParam);
    if (keyframes.empty())
        return false;
    if (!list)
        throw kelcore::classref::NullInterfaceException();
    boost::shared_ptr<MK::DataWriter> const frames = list->IndexedChild(kTrackItemKey, index)->Child(kKeyFramesListKey);
    std::uint32_t number = 1;
    for (TickTime const time : keyframes) {
        boost::shared_ptr<MK::DataWriter> const frame = frames->IndexedChild(kKeyFrameDatakey, number++);
        frame->Value(
            kTimeKey, MK::SerializeableValue<float>(static_cast<float>(time.GetTicks()) / kTicksPerSecondSingle));
        frame->WriteValue(kValueKey, volume->GetParamValueAt(kClipVolumeParam, time));
    }
    return true;
}

}  // namespace KVR::DOM
