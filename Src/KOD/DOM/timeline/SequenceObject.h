#pragma once

#include <cstdint>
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
#include "mk/IVideoTrackGroup.h"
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
    // Timeline editing (SequenceObjectEditing.cpp). The commands answer whether the host took
    // them; the track edits and the setters report true whatever the host made of them.
    bool RenderPreview();
    bool AddTracks(unsigned int videoCount, unsigned int videoPlacement, unsigned int audioCount,
        unsigned int audioChannelType, unsigned int audioPlacement, unsigned int submixCount,
        unsigned int submixChannelType, unsigned int submixPlacement);
    bool RemoveTracks(unsigned int videoRemoval, unsigned int videoIndex, unsigned int audioRemoval,
        unsigned int audioIndex, unsigned int submixRemoval, unsigned int submixIndex);
    bool SelectAll();
    bool DeselectAll();
    bool Cut();
    bool Copy();
    bool Paste();
    bool Clear();
    bool Razor();
    bool SetCTI(double seconds) const;
    // Rebinds to the host's active sequence (a failure keeps the sequence bound before), then
    // moves its playhead to the frame.
    bool SetCTIAtFrame(unsigned int frame);
    // Each read hands out a new time object; the one of the read before is released.
    ObjectPtr GetEditLine();
    ObjectPtr GetWorkInPoint();
    bool SetWorkInPoint(double seconds, bool undoable);
    ObjectPtr GetWorkOutPoint();
    bool SetWorkOutPoint(double seconds, bool undoable);
    bool SetWorkInOutPoints(double inSeconds, double outSeconds, bool undoable);
    bool DeleteRenderedFiles();
    std::uint64_t GetRedBarFrames() const;
    std::uint64_t GetGreenBarFrames() const;
    std::uint64_t GetEmptyBarFrames() const;

    // Sequence settings (SequenceObjectSettings.cpp), read from the host at each call.
    unsigned int GetVideoTimeDisplayFormat() const;
    bool SetVideoTimeDisplayFormat(unsigned int format);
    unsigned int GetAudioTimeDisplayFormat() const;
    bool SetAudioTimeDisplayFormat(unsigned int format);
    kelcore::UTF16String GetPreviewRenderingPresetPath() const;
    bool SetPreviewRenderingPresetPath(kelcore::UTF16String const& path);
    unsigned int GetPreviewRenderingPresetCodec() const;
    kelcore::UTF16String GetEditingModeGUID() const;
    // The name of the sequence's editing mode among the host's modes; empty when none matches.
    kelcore::UTF16String GetEditingMode() const;
    std::vector<unsigned int> GetFrameSize() const;
    double GetAudioFrameRate() const;
    double GetVideoFrameRate() const;
    double GetVideoPixelAspectRatio() const;
    unsigned int GetFieldType() const;
    kelcore::UTF16String GetGUID() const;
    // Appends the eight lines of the project settings that describe the sequence.
    void GetProjectProperties(std::vector<kelcore::UTF16String>& lines) const;

    // Data files and frames (SmartMixDump.cpp, FrameExport.cpp): true when written and saved.
    bool DumpSmartMixDataToFile(kelcore::UTF16String const& path);
    // Both rebind to the host's active sequence first.
    bool ExportFreezeFrame(kelcore::UTF16String const& path, double seconds);
    bool GenerateFrameImages(kelcore::UTF16String const& prefix, unsigned int step);

    void ListenToMessage(kelcore::messaging::Message const& message) override;

private:
    using TrackList = std::vector<boost::intrusive_ptr<TrackObject>>;

    void FillTracks(kelcore::utility::Guid const& mediaType, TrackList& list,
        bool (SequenceObject::*exists)(MK::ITrackRef const&) const);
    // The first audio track the test passes, or an unbound track object.
    ObjectPtr FindAudioTrack(bool (*test)(MK::IClipTrackRef)) const;
    void ThrowIfIncomplete() const;
    // The setters need a sequence before they convert their arguments.
    void ThrowIfUnbound() const;
    // Sums the frames of the render-bar segments the test selects.
    std::uint64_t CountBarFrames(bool (*selects)(MK::RenderSegment const&)) const;
    // Reads a time from the host into a new time object kept in the member.
    ObjectPtr ReadTime(
        boost::intrusive_ptr<TimeObject>& member, kelmediatypes::TickTime (*read)(MK::ISequenceRef sequence));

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
