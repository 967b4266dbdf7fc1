/*
 * Declares the script object that stands for one host master clip. A ProjectItemObject makes it
 * for a media item, calls SetClip and then SetParentItem, and gives it to scripts as the item's
 * clip property. The content analysis goes the other way: it takes the host clip back out through
 * GetBaseObject. Edit positions come in as seconds, while the duration goes out as an object.
 */
#pragma once

#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "DOM/MemberRows.h"
#include "ScriptObject.h"
#include "TimeObject.h"
#include "kelcore/UTF16String.h"
#include "mk/IMasterClip.h"
#include "mk/IProjectItem.h"
#include "mk/Refs.h"

namespace KVR::DOM {

// The master clip of one media item: its media, its in and out points and duration, its tags in
// the media catalogue and its content-analysis state.
class MasterClipObject : public KVR::Engine::ScriptObject {
public:
    MasterClipObject();
    ~MasterClipObject() override;

    void SetClip(MK::IMasterClipRef const& clip);
    void SetParentItem(MK::IProjectItemRef const& item);
    MK::IMasterClipRef GetBaseObject() const { return mClip; }

    kelcore::UTF16String GetName() const;
    kelcore::UTF16String GetFilePath() const;
    ObjectPtr GetDuration();
    bool IsStill() const;
    bool HasVideoStream() const;
    bool HasAudioStream() const;
    double GetFPS() const;
    std::vector<unsigned int> GetFrameSize() const;
    bool SetInPoint(double seconds);
    bool SetOutPoint(double seconds);
    bool SetVideoInPoint(double seconds);
    bool SetVideoOutPoint(double seconds);
    bool SetAudioInPoint(double seconds);
    bool SetAudioOutPoint(double seconds);
    bool ClearInPoint();
    bool ClearOutPoint();
    bool SetDuration(double seconds);
    std::vector<kelcore::UTF16String> GetAllAATags() const;
    kelcore::UTF16String GetXMPPath() const;
    bool IsAnalyzedForFilter(kelcore::UTF16String const& filterName) const;

private:
    template <class Change>
    bool EditAt(double seconds, Change change);

    // The host clip that GetBaseObject hands out; RunAutoAnalyzer finds the media id by it.
    MK::IMasterClipRef mClip;
    MK::IProjectItemRef mParentItem;
    // A counted reference, so the time object lives at least as long as this member points to it.
    boost::intrusive_ptr<TimeObject> mDurationObject;
};

}  // namespace KVR::DOM
