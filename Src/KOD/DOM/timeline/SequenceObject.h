#pragma once

#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "ResultObject.h"
#include "DOM/MemberRows.h"
#include "ScriptObject.h"
#include "TimeObject.h"
#include "kelcore/UTF16String.h"
#include "kelcore/messaging/Listener.h"
#include "mk/ISequence.h"
#include "mk/ITrack.h"
#include "mk/Refs.h"

namespace KVR::DOM {

class TrackObject;

// One sequence of the open project: its video and audio tracks as track objects (one per
// distinct track name of each media type) and the sequence's members. The track lists are
// rebuilt, never patched.
class SequenceObject : public KVR::Engine::ScriptObject, public kelcore::messaging::Listener {
public:
    SequenceObject();
    ~SequenceObject() override;

    // Binds the sequence (kept even when the refresh that follows throws) and builds the tracks.
    void SetSequence(MK::ISequenceRef const& sequence);
    void RefreshTracks();
    bool RefreshAllTrackItems();
    bool VideoTrackObjectExists(MK::ITrackRef const& track) const;
    bool AudioTrackObjectExists(MK::ITrackRef const& track) const;
    MK::ISequenceRef GetBaseObject() const { return mSequence; }
    kelcore::UTF16String GetObjectName() const { return u"Sequence"; }

    kelcore::UTF16String const GetName() const;
    ObjectPtr GetVideoTrackAt(unsigned int index) const;
    unsigned int GetNumVideoTracks() const;
    ObjectPtr GetAudioTrackAt(unsigned int index) const;
    ObjectPtr GetNarrationTrack() const;
    ObjectPtr GetSoundTrack() const;
    unsigned int GetNumAudioTracks() const;
    // Rebinds to the host's active sequence (a failure keeps the sequence bound before), then
    // moves its playhead to the frame.
    bool SetCTIAtFrame(unsigned int frame);
    kelcore::UTF16String GetGUID() const;

    void ListenToMessage(kelcore::messaging::Message const& message) override;

private:
    using TrackList = std::vector<boost::intrusive_ptr<TrackObject>>;

    void FillTracks(kelcore::utility::Guid const& mediaType, TrackList& list,
        bool (SequenceObject::*exists)(MK::ITrackRef const&) const);
    // The first audio track the test passes, or an unbound track object.
    ObjectPtr FindAudioTrack(bool (*test)(MK::IClipTrackRef)) const;
    void ThrowIfIncomplete() const;

    MK::ISequenceRef mSequence;
    TrackList mVideoTracks;
    TrackList mAudioTracks;
    kelcore::UTF16String mWebDVDBurnProperties;
    kelcore::UTF16String mMobileBurnProperties;
    kelcore::UTF16String mPCBurnProperties;
    kelcore::UTF16String mOnlineShareProperties;
    boost::intrusive_ptr<TimeObject> mEditLine;
    boost::intrusive_ptr<TimeObject> mWorkInPoint;
    boost::intrusive_ptr<TimeObject> mWorkOutPoint;
    boost::intrusive_ptr<ResultObject> mInstantMovieResult;
    // Set while the track lists are half rebuilt after a refresh that failed.
    bool mTracksIncomplete;
    // The unbound track object that getNarrationTrack or getSoundTrack last returned, kept so the
    // script's value stays usable until the next such call.
    mutable boost::intrusive_ptr<TrackObject> mNoTrackFound;
};

}  // namespace KVR::DOM
