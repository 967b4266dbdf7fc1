#pragma once

#include <cstdint>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "DOM/MemberRows.h"
#include "ScriptObject.h"
#include "kelcore/UTF16String.h"
#include "kelcore/messaging/Listener.h"
#include "mk/DataWriter.h"
#include "mk/ITrack.h"
#include "mk/Refs.h"

namespace KVR::DOM {

class ComponentObject;
class TrackItemObject;

// One track of a sequence: its items (and, on an audio track, its mixer components) as script
// objects, its name, the smart-mix preference of an audio track and audio effects in its mixer.
// Lists are rebuilt, never patched: a rebuild makes new objects and the old ones stop working.
class TrackObject : public KVR::Engine::ScriptObject, public kelcore::messaging::Listener {
public:
    TrackObject();
    ~TrackObject() override;

    // Binds the track; an audio track also gets its smart-mix members and component objects.
    void SetTrack(MK::ITrackRef const& track);
    // Binds the sequence and builds the track item objects.
    void SetParentSequence(MK::ISequenceRef const& sequence);
    bool RefreshTrackItems();
    // Ends the item objects now and builds new ones when the items are next read: many edits in
    // a row then cost one rebuild, not one each.
    void ReleaseTrackItems();
    bool RefreshComponents();
    MK::ITrackRef GetBaseObject() const { return mTrack; }

    kelcore::UTF16String GetName() const;
    unsigned int GetIndex() const;
    kelcore::UTF16String GetType() const;
    ObjectPtr GetTrackItemAt(unsigned int index);
    ObjectPtr GetInstantMovieTrackItem();
    unsigned int GetNumItems();
    bool SetName(kelcore::UTF16String const& name);
    bool AddAudioEffect(ObjectPtr const& effect, unsigned int slot, bool replace);
    ObjectPtr GetComponentAt(unsigned int index) const;
    unsigned int GetNumComponents() const { return static_cast<unsigned int>(mComponents.size()); }
    kelcore::UTF16String GetSmartMixPreference();
    bool SetSmartMixPreference(unsigned int criteria);
    // The entries of a background audio track's items in the smart-mix file (SmartMixDump.cpp);
    // counter is the number of the next entry and grows by one per entry written.
    bool DumpSmartMixDataToFile(boost::shared_ptr<MK::DataWriter> const& list, std::uint32_t& counter);

    // Adds the project item's clip at the time (TrackClipAdding.cpp) and waits, in slices of
    // the host's event loop, while the host overwrites settings to match it.
    bool AddClip(ObjectPtr const& projectItem, double seconds, bool flag1, bool flag2, bool flag3, bool flag4);

    // The track's part in adding clips: host messages about settings overwrites.
    void ListenToMessage(kelcore::messaging::Message const& message) override;
    void OnProjectMismatchStarted();
    void OnSequenceMismatchStarted();

    // A track object made for a track that is not there says why (a literal).
    void SetWhyEmpty(char const* why) { mWhyEmpty = why; }
    std::string WhyEmpty() const override { return mWhyEmpty ? mWhyEmpty : std::string(); }

private:
    void StartListening();
    void StopListening();
    // The item objects, built first when they were released.
    std::vector<boost::intrusive_ptr<TrackItemObject>> const& TrackItems();

    MK::ITrackRef mTrack;
    MK::ISequenceRef mParentSequence;
    MK::IComponentChainRef mComponentChain;
    std::vector<boost::intrusive_ptr<ComponentObject>> mComponents;
    std::vector<boost::intrusive_ptr<TrackItemObject>> mTrackItems;
    bool mTrackItemsReleased = false;  // mTrackItems is to be built at the next read
    bool mProjectOverwriteRunning;
    bool mProjectOverwriteSeen;
    bool mSequenceOverwriteRunning;
    bool mSequenceOverwriteSeen;
    bool mListening = false;
    // The object without members that getInstantMovieTrackItem last returned, kept so that the
    // script's value stays usable until the next call.
    ObjectPtr mNoInstantMovieItem;
    char const* mWhyEmpty = nullptr;
};

}  // namespace KVR::DOM
