// The smart-mix file: the volume keyframes of the clips on the sequence's background audio
// tracks, numbered across all tracks.
#include "DOM/ScriptFilePath.h"
#include "DOM/timeline/SequenceObject.h"
#include "DOM/timeline/TrackItemObject.h"
#include "DOM/timeline/TrackObject.h"
#include "kelcore/classref/ClassRegistry.h"
#include "mk/IXMLFileWriter.h"

namespace KVR::DOM {
namespace {

using kelcore::utility::ImmutableString;

ImmutableString const kSmartMixDataKey(u"SmartMixData");
ImmutableString const kAudioTrackItemsListKey(u"AudioTrackItemsList");

constexpr std::uint32_t kFirstEntry = 1;

char16_t const kAudioTrackType[] = u"Audio";
char16_t const kBackgroundPreference[] = u"Background";

}  // namespace

bool SequenceObject::DumpSmartMixDataToFile(KVR::Engine::WholeText const& wholePath)
{
    // Every unit the script gave: a NUL is refused, not cut at (it would name another file).
    UTF16String const& path = wholePath.text;
    MK::IXMLFileWriterRef const writer
        = kelcore::classref::CreateClassInstanceRef<MK::IXMLFileWriter>(MK::kXMLFileWriterClassID);
    boost::shared_ptr<MK::DataWriter> const root = writer->GetRoot();
    if (!root)
        return false;
    boost::shared_ptr<MK::DataWriter> const list = root->Child(kSmartMixDataKey)->Child(kAudioTrackItemsListKey);
    std::uint32_t counter = kFirstEntry;
    for (boost::intrusive_ptr<TrackObject> const& track : mAudioTracks)
        if (track)
            track->DumpSmartMixDataToFile(list, counter);
    // A save that fails is the caller's failure too.
    return counter > kFirstEntry && IsScriptFilePath(path) && writer->Save(path);
}

bool TrackObject::DumpSmartMixDataToFile(boost::shared_ptr<MK::DataWriter> const& list, std::uint32_t& counter)
{
    if (GetType() != kAudioTrackType || GetSmartMixPreference() != kBackgroundPreference || TrackItems().empty())
        return false;
    bool written = false;
    for (boost::intrusive_ptr<TrackItemObject> const& item : TrackItems())
        if (item && item->DumpSmartMixDataToFile(list, counter)) {
            ++counter;
            written = true;
        }
    return written;
}

}  // namespace KVR::DOM
