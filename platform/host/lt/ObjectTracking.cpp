/*
 * Reads the tracked objects stored on timeline items in the host model and hands them out as
 * rectangles, counts, texts or a written data tree. GetRectangleList searches the items of the
 * open project by media id, while the ObjTrack functions start from one given item. None of them
 * changes the model, and an item that is not found counts as one without objects.
 */
#include "lt/ObjectTracking.h"

#include <iterator>
#include <string>

#include "base/HostLog.h"

#include "kelcore/utility/StringConversion.h"
#include "mk/ITrackItem.h"
#include "mk/views/Views.h"
#include "model/HostModel.h"

namespace LT {

using host::model::HostModel;

// Appends to the list without clearing it, so a caller that reuses a list must empty it first.
// Several items can show the same media, and each adds its own rectangles.
void GetRectangleList(std::uint32_t mediaId, std::uint32_t frame, std::vector<kelcore::geom::RectT<float>>& list)
{
    host::model::ProjectState const* const state = HostModel::Instance().Project();
    // Clips outside the catalogue would all match this one id, so it is refused before the search.
    if (!state || mediaId == host::model::kUncataloguedMedia)
        return;
    for (auto const& [id, item] : state->items) {
        if (!item.childClip)
            continue;
        host::model::MasterClip const* const clip = HostModel::Instance().FindMasterClip(item.childClip->masterClip);
        if (!clip || clip->mediaId != mediaId)
            continue;
        for (host::model::TrackedObject const& object : item.trackedObjects) {
            // Only a rectangle stored for exactly this frame counts; nothing is interpolated
            // between neighbouring frames.
            auto const found = object.frames.find(frame);
            if (found != object.frames.end())
                list.push_back({found->second.x, found->second.y, found->second.width, found->second.height});
        }
    }
}

namespace ObjTrack {

std::uint32_t GetNumTrackingObjects(MK::ITrackItemRef const& item)
{
    host::model::TrackItem const* const found = HostModel::Instance().FindItem(host::views::EntryOf(item));
    return found ? static_cast<std::uint32_t>(found->trackedObjects.size()) : 0;
}

void GetObjectFrameMap(MK::ITrackItemRef const& item, std::vector<kelcore::UTF16String>& frames)
{
    host::model::TrackItem const* const found = HostModel::Instance().FindItem(host::views::EntryOf(item));
    if (!found)
        return;
    for (std::size_t i = 0; i < found->trackedObjects.size(); ++i) {
        auto const& map = found->trackedObjects[i].frames;
        std::string text = std::to_string(i) + ":";
        // An object with frames 10, 11 and 25 as the first in the item gives "0:10-25", so gaps do
        // not show. One without frames gives "0:", which keeps one text for each object.
        if (!map.empty())
            text += std::to_string(map.begin()->first) + "-" + std::to_string(map.rbegin()->first);
        frames.push_back(kelcore::utility::UTF8to16(text));
    }
}

bool DumpObjectTrackData(boost::shared_ptr<MK::DataWriter>& node, MK::ITrackItemRef const& item)
{
    static kelcore::utility::ImmutableString const kObjectTrackData(u"ObjectTrackData");
    static kelcore::utility::ImmutableString const kTrackedObject(u"TrackedObject");
    static kelcore::utility::ImmutableString const kFrame(u"Frame");
    // The names must stay in the same order as the values array below, since both are read with
    // one index.
    static kelcore::utility::ImmutableString const kRect[] = {u"X", u"Y", u"Width", u"Height"};
    host::model::TrackItem const* const found = HostModel::Instance().FindItem(host::views::EntryOf(item));
    // All refusals come before the first child is made, which keeps the node untouched on false.
    if (!node || !found || found->trackedObjects.empty())
        return false;
    host::HostLog::Instance().Record("LT::ObjTrack::DumpObjectTrackData", {std::to_string(found->id)});
    MK::DataWriter::Ptr const data = node->Child(kObjectTrackData);
    std::uint32_t index = 0;
    for (host::model::TrackedObject const& object : found->trackedObjects) {
        MK::DataWriter::Ptr const entry = data->IndexedChild(kTrackedObject, index++);
        for (auto const& [frame, rect] : object.frames) {
            // The child's index is the frame number itself, not a running count, so frames 10 and
            // 25 become children 10 and 25.
            MK::DataWriter::Ptr const place = entry->IndexedChild(kFrame, frame);
            float const values[] = {rect.x, rect.y, rect.width, rect.height};
            for (std::size_t i = 0; i < std::size(values); ++i)
                place->Value(kRect[i], MK::SerializeableValue<float>(values[i]));
        }
    }
    return true;
}

}  // namespace ObjTrack
}  // namespace LT
