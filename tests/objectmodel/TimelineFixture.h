#pragma once

#include <boost/intrusive_ptr.hpp>

#include "DOM/timeline/TrackObject.h"
#include "ObjectModelFixture.h"

namespace objectmodeltest {

// Track objects bound as the sequence binds them: constructor, track, then sequence.
class TimelineTest : public ObjectModelTest {
protected:
    static boost::intrusive_ptr<KVR::DOM::TrackObject> BindTrack(host::model::MediaKind media, std::size_t index)
    {
        boost::intrusive_ptr<KVR::DOM::TrackObject> track(new KVR::DOM::TrackObject);
        track->SetTrack(host::views::ViewOfTrack(TrackEntry(media, index)));
        track->SetParentSequence(host::views::ViewOfSequence(FirstSequence().id));
        return track;
    }

    // Publishes the track as `name`.
    boost::intrusive_ptr<KVR::DOM::TrackObject> PublishTrack(
        std::string const& name, host::model::MediaKind media, std::size_t index)
    {
        boost::intrusive_ptr<KVR::DOM::TrackObject> track = BindTrack(media, index);
        Publish(name, track);
        return track;
    }
};

}  // namespace objectmodeltest
