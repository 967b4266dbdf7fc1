#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/intrusive_ptr.hpp>
#include <boost/shared_ptr.hpp>

#include "ResultObject.h"
#include "DOM/MemberRows.h"
#include "ScriptObject.h"
#include "TimeObject.h"
#include "kelcore/UTF16String.h"
#include "mk/DataWriter.h"
#include "mk/ITrackItem.h"
#include "mk/ITrackItemSelection.h"
#include "mk/Refs.h"

namespace KVR::DOM {

class ComponentObject;
class SmartTrimSectionObject;

// One item of a track: a clip, a gap, a transition, a preview or a feedback item. Its members,
// its component objects and its start and end times are fixed when it is bound (SetItem); a
// rebuild of the track's items makes new objects.
class TrackItemObject : public KVR::Engine::ScriptObject {
public:
    TrackItemObject();
    ~TrackItemObject() override;

    void SetParentSequence(MK::ISequenceRef const& sequence);
    void SetParentTrack(MK::ITrackRef const& track);
    // Binds the item: registers the members of its kind, builds a clip's component objects and
    // the time objects. The sequence must be set before.
    void SetItem(MK::ITrackItemRef const& item);
    MK::ITrackItemRef GetBaseObject() const { return mTrackItem; }

    kelcore::UTF16String GetType() const;
    kelcore::UTF16String GetName() const;
    kelcore::UTF16String GetMediaType() const;
    bool IsTitleClip() const;
    bool RefreshComponents();
    void SetTimes();

    ObjectPtr GetStart() const { return mStartTime; }
    ObjectPtr GetEnd() const { return mEndTime; }
    ObjectPtr GetComponentAt(unsigned int index) const;
    unsigned int GetNumComponents() const { return static_cast<unsigned int>(mComponents.size()); }
    ObjectPtr GetComponentByName(kelcore::UTF16String const& name) const;
    // A new title object on every call; null once the item is no title clip.
    ObjectPtr GetTitleObject() const;

    // Edits of the item (TrackItemEditing.cpp): each makes one host call and does not wait;
    // the item's times stay as they were bound until the track rebuilds its items.
    bool AddVideoEffect(ObjectPtr const& effect);
    bool AddAudioEffect(ObjectPtr const& effect);
    bool AddTransition(ObjectPtr const& transition, bool atStart, double duration, float alignment, bool flag);
    bool AddAudioTransition(ObjectPtr const& transition, bool atStart, double duration, float alignment, bool flag);
    bool Slip(double seconds, bool flag);
    bool Slide(double seconds, bool flag);
    bool Roll(double seconds, bool atStart, bool flag);
    bool MoveInTrack(double seconds);
    bool MoveToTrack(std::int32_t videoTrackOffset, std::int32_t audioTrackOffset, double seconds);
    bool SetName(kelcore::UTF16String const& name);
    bool RemoveEffects(bool flag1, bool flag2, bool flag3, bool flag4, bool flag5);
    bool Remove();
    bool SetSpeed(float speed, float duration, bool firstFlag, bool secondFlag);
    bool TimeStretch(bool atStart, float seconds);
    bool Trim(bool atStart, float seconds);
    bool UnlinkVideoAudio();
    bool SelectTrackItem(bool addToSelection);
    bool IsSelected();
    bool DoubleClickItem();
    bool InstantMovieBreakApart();
    bool RippleDelete();

    // Smart-trim sections (TrackItemSmartTrim.cpp).
    unsigned int GetNumSmartTrimSections();
    ObjectPtr GetSmartTrimSectionAt(unsigned int index);
    bool SelectAllSTSections();
    bool TrimSelectedSTSections();
    bool DoneWithSmartTrim();
    void CreateSmartTrimSectionObjects();

    // Object tracking (TrackItemObjectTracking.cpp).
    ObjectPtr SelectObject(unsigned int first, unsigned int second, unsigned int third);
    ObjectPtr DeleteObject();
    ObjectPtr ObjectTrackingShowAll();
    std::vector<unsigned int> GetObjectData(unsigned int frame);
    unsigned int GetNumMotionTrackObjects();
    std::vector<kelcore::UTF16String> GetObjectFrameMap();
    bool IsObjectTracking();
    // Data files (SmartDataDump.cpp): true when something was written and saved.
    bool DumpSmartDataToFile(KVR::Engine::WholeText const& path);
    // The item's entry of the smart-mix file under the list node, numbered index.
    bool DumpSmartMixDataToFile(boost::shared_ptr<MK::DataWriter> const& list, std::uint32_t index);

private:
    using SmartTrimSections = std::vector<boost::intrusive_ptr<SmartTrimSectionObject>>;

    MK::ITrackItemSelectionRef SelectionForSmartTrim(bool& empty) const;
    // The result of a tracking command, kept until the next one.
    ObjectPtr KeepResult(bool status, kelcore::UTF16String const& text);
    char16_t const* TrackingRefusal();

    // The effect (a module of the class's kind) applied to this clip alone.
    template <class EffectClass>
    bool AddEffect(ObjectPtr const& effect, char16_t const* mediaText, kelcore::utility::Guid const& mediaType);
    template <class TransitionClass>
    bool PlaceTransition(ObjectPtr const& transition, bool atStart, double duration, float alignment, bool flag);
    MK::ITrackItemSelectionRef SingleItemSelection() const;
    // The timeline's selection in the sequence; empty when nothing is selected.
    MK::ITrackItemSelectionRef CurrentSelection() const;
    bool TrimSelection(bool atStart, float seconds, bool const (&flags)[6]);

    // The master clip of a clip item (throws the null-interface exception when it has none).
    MK::IMasterClipRef MasterClipOf() const;

    MK::ITrackItemRef mTrackItem;
    MK::IClipTrackItemRef mClip;  // the same item as a clip, for clips
    MK::ISequenceRef mParentSequence;
    MK::ITrackRef mParentTrack;
    MK::IComponentChainRef mComponentChain;
    std::vector<boost::intrusive_ptr<ComponentObject>> mComponents;
    boost::intrusive_ptr<TimeObject> mStartTime;
    boost::intrusive_ptr<TimeObject> mEndTime;
    // The result object that the object-tracking members return last.
    boost::intrusive_ptr<ResultObject> mLastResult;
    // Null until made: made on first use once the host lists sections, until the session is
    // done (behind a pointer: few of a project's many items ever have any).
    std::unique_ptr<SmartTrimSections> mSmartTrimSections;
};

}  // namespace KVR::DOM
