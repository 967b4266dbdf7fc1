/*
 * Presents one host track to scripts, with lists of item and component objects built from what the
 * host reports. SetTrack has to come before SetParentSequence, because building the items asks the
 * sequence for the track by its media type and index. Item reads go through TrackItems(), which
 * rebuilds the list first if it was released; component reads use the list as it stands, and that
 * list is filled only for audio tracks. Edits go straight to the host, and adding an audio effect
 * also rebuilds the components.
 */
#include "DOM/timeline/TrackObject.h"

#include <limits>

#include "DOM/MemberRows.h"
#include "DOM/component/AudioEffectObject.h"
#include "DOM/component/ComponentObject.h"
#include "DOM/timeline/TrackItemObject.h"
#include "DOM/ObjectLists.h"
#include "ar/IAudioFilter.h"
#include "kelcore/classref/ClassRegistry.h"
#include "kelcore/classref/NullInterfaceException.h"
#include "lt/AudioMixerActions.h"
#include "lt/AutoDuck.h"
#include "lt/AutoEdit.h"
#include "lt/Project.h"
#include "lt/Track.h"
#include "mk/IAudioTrack.h"
#include "mk/IClipTrack.h"
#include "mk/IComponent.h"
#include "mk/IComponentChain.h"
#include "mk/IComponentOwner.h"
#include "mk/IProject.h"
#include "mk/ISequence.h"
#include "mk/ITrack.h"
#include "mk/ITrackGroup.h"
#include "mk/ITrackItem.h"
#include "mk/MediaType.h"
#include "nr/IAudioFilterFactory.h"
#include "nr/IFilterModule.h"

namespace KVR::DOM {

using kelcore::classref::QueryInterfaceRef;

namespace {

// The values of the clip track's item query: gaps and transitions included.
constexpr std::int32_t kIncludeGaps = 1;
constexpr std::int32_t kIncludeTransitions = 1;
// Reserved argument of the audio filter factory.
constexpr std::int32_t kNoFilterFlags = 0;

// The smart-mix texts of the auto-duck criteria, by value.
char16_t const* const kSmartMixTexts[] = {u"Unknown", u"Foreground", u"Background", u"Disabled"};
// Bounds both the read and the write of the preference, so the text table above needs an entry for
// every value up to this one; value 2, for example, reads as Background.
constexpr unsigned int kHighestCriteria = LT::kAutoDuckCriteria_Disabled;

using TrackRow = MemberRow<TrackObject>;

// The values given to Method line up with the parameter names in order: for addAudioEffect, effect
// is Required, slot has 0 and replace has false. A new parameter needs an entry in both lists.
TrackRow const kRows[] = {
    {u"name", Property<&TrackObject::GetName>()},
    {u"index", Property<&TrackObject::GetIndex>()},
    {u"type", Property<&TrackObject::GetType>()},
    {u"getItemAt", Method<&TrackObject::GetTrackItemAt>(), Parameters(u"index")},
    {u"getInstantMovieTrackItem", Method<&TrackObject::GetInstantMovieTrackItem>()},
    {u"numItems", Property<&TrackObject::GetNumItems>()},
    {u"setName", Method<&TrackObject::SetName>(), Parameters(u"name")},
    {u"addClip", Method<&TrackObject::AddClip>(Required, 0.0, true, true, false, false),
        Parameters(u"projectItem", u"timeInSeconds", u"firstFlag", u"secondFlag", u"thirdFlag", u"fourthFlag")},
    {u"addAudioEffect", Method<&TrackObject::AddAudioEffect>(Required, 0u, false),
        Parameters(u"effect", u"slot", u"replace")},
    {u"getComponentAt", Method<&TrackObject::GetComponentAt>(), Parameters(u"index")},
    {u"numComponents", Property<&TrackObject::GetNumComponents>()},
    {u"refreshItems", Method<&TrackObject::RefreshTrackItems>()},
};

// Registered on audio tracks only.
TrackRow const kAudioRows[] = {
    {u"smartMixPreference", Property<&TrackObject::GetSmartMixPreference>()},
    {u"setSmartMixPreference", Method<&TrackObject::SetSmartMixPreference>(), Parameters(u"criteria")},
};

}  // namespace

TrackObject::TrackObject()
    : mProjectOverwriteRunning(false)
    , mProjectOverwriteSeen(false)
    , mSequenceOverwriteRunning(false)
    , mSequenceOverwriteSeen(false)
{
    // The media type is not known yet, so only the rows shared by all tracks are registered here;
    // SetTrack adds the audio rows.
    RegisterRows(*this, kRows);
}

TrackObject::~TrackObject()
{
    // Listening ends first, so that no host message reaches a track whose members are already
    // being released. The script objects go next, and the host references they were built from go
    // last.
    StopListening();
    mNoInstantMovieItem.reset();
    mTrackItems.clear();
    mComponents.clear();
    mComponentChain.Reset();
    mParentSequence.Reset();
    mTrack.Reset();
}

void TrackObject::SetTrack(MK::ITrackRef const& track)
{
    mTrack = track;
    // Other tracks leave here with no component chain, which is what later makes RefreshComponents
    // return false and keeps their component count at 0.
    if (mTrack->GetMediaType() != MK::kMediaType_Audio)
        return;
    RegisterRows(*this, kAudioRows);
    MK::IComponentOwnerRef const owner = QueryInterfaceRef<MK::IComponentOwner>(mTrack);
    mComponentChain = owner->GetComponentChain();
    // When the sequence is not bound yet, the components made here get an empty one;
    // SetParentSequence hands them the real one later.
    RefreshComponents();
}

void TrackObject::SetParentSequence(MK::ISequenceRef const& sequence)
{
    mParentSequence = sequence;
    // Components built by SetTrack already exist at this point and are updated in place, while the
    // items are built from scratch below.
    for (boost::intrusive_ptr<ComponentObject> const& component : mComponents)
        component->SetParentSequence(mParentSequence);
    RefreshTrackItems();
}

void TrackObject::ReleaseTrackItems()
{
    // Clearing alone would look like a track without items; the flag tells TrackItems() that the
    // list is out of date rather than empty.
    mTrackItems.clear();
    mTrackItemsReleased = true;
}

std::vector<boost::intrusive_ptr<TrackItemObject>> const& TrackObject::TrackItems()
{
    // The flag is tested instead of the list being empty, so a track that really has no items is
    // not rebuilt at every read.
    if (mTrackItemsReleased)
        RefreshTrackItems();
    return mTrackItems;
}

bool TrackObject::RefreshTrackItems()
{
    // Set before the host is asked, so a track the host no longer lists is not asked again.
    mTrackItemsReleased = false;
    MK::ITrackGroupRef const group = mParentSequence->GetTrackGroup(mTrack->GetMediaType());
    MK::IClipTrackRef const clipTrack = group->GetClipTrack(mTrack->GetIndex());
    // On this path the item list is left as it was: empty after a release, otherwise still holding
    // the earlier objects.
    if (!clipTrack)
        return false;
    MK::TrackItemList items;
    clipTrack->GetTrackItems(items, kIncludeGaps, kIncludeTransitions);
    // The old objects are dropped only after the host has delivered the new list, and all of them
    // are replaced, even those whose item has not changed.
    mTrackItems.clear();
    mTrackItems.reserve(items.size());  // a track may hold many thousands: no doubling slack
    for (MK::ITrackItemRef const& item : items) {
        boost::intrusive_ptr<TrackItemObject> const object(new TrackItemObject);
        object->SetParentSequence(mParentSequence);
        object->SetParentTrack(mTrack);
        // Comes after both parents are set, since binding the item makes use of the sequence.
        object->SetItem(item);
        mTrackItems.push_back(object);
    }
    return true;
}

bool TrackObject::RefreshComponents()
{
    // The chain is set only by SetTrack on an audio track, so this also covers a track that has
    // not been bound.
    if (!mComponentChain)
        return false;
    MK::IComponentOwnerRef const owner = QueryInterfaceRef<MK::IComponentOwner>(mTrack);
    // Fetched again rather than reused, so the components are read from the chain the owner has
    // now.
    mComponentChain = owner->GetComponentChain();
    MK::ComponentList components;
    mComponentChain->GetComponents(components);
    mComponents.clear();
    for (MK::IComponentRef const& component : components) {
        // Skipped entries leave no hole, so an index here can be lower than the host's: if the
        // second of three components is null, the third is found at index 1 and the count is 2.
        if (!component)
            continue;
        boost::intrusive_ptr<ComponentObject> const object(new ComponentObject);
        object->SetParentChain(mComponentChain);
        object->SetParentSequence(mParentSequence);
        object->SetComponent(component);
        mComponents.push_back(object);
    }
    return true;
}

// An unbound track has no name to read or set: the host is not asked.
UTF16String TrackObject::GetName() const
{
    if (!mTrack)
        throw kelcore::classref::NullInterfaceException();
    return LT::Track(mTrack).GetName();
}

unsigned int TrackObject::GetIndex() const
{
    return mTrack->GetIndex();
}

UTF16String TrackObject::GetType() const
{
    kelcore::utility::Guid const type = mTrack->GetMediaType();
    if (type == MK::kMediaType_Video)
        return u"Video";
    if (type == MK::kMediaType_Audio)
        return u"Audio";
    return u"INVALID";
}

ObjectPtr TrackObject::GetTrackItemAt(unsigned int index)
{
    // Reading may rebuild the list first, and the index then counts the new objects, gaps and
    // transitions included.
    return EntryAt(TrackItems(), index);
}

unsigned int TrackObject::GetNumItems()
{
    return static_cast<unsigned int>(TrackItems().size());
}

ObjectPtr TrackObject::GetInstantMovieTrackItem()
{
    ObjectPtr empty(new ScriptObject);
    // The first match in track order wins, and the loop stops there.
    for (boost::intrusive_ptr<TrackItemObject> const& item : TrackItems())
        if (LT::AutoEdit::IsAutoEditMovieTrackItem(item->GetBaseObject()))
            return item;
    // Reached only when no item matched. The previous placeholder is released here, while a
    // successful search leaves it in place.
    mNoInstantMovieItem = empty;
    return empty;
}

bool TrackObject::SetName(UTF16String const& name)
{
    if (!mTrack)
        throw kelcore::classref::NullInterfaceException();
    LT::Track track(mTrack);
    // The name is checked against the sequence before anything is changed, so a refused name
    // leaves the track as it was.
    if (!track.IsNameValid(mParentSequence, name))
        return false;
    track.SetName(name);
    return true;
}

bool TrackObject::AddAudioEffect(ObjectPtr const& effect, unsigned int slot, bool replace)
{
    // The cast gives null for a null argument as well as for an object of another kind; the module
    // then stays empty and the call returns false below.
    boost::intrusive_ptr<AudioEffectObject> const audioEffect(dynamic_cast<AudioEffectObject*>(effect.get()));
    NR::IFilterModuleRef const module = audioEffect ? audioEffect->GetBaseObject() : NR::IFilterModuleRef();
    MK::IAudioTrackRef const audioTrack = QueryInterfaceRef<MK::IAudioTrack>(mTrack);
    auto const factory
        = kelcore::classref::CreateClassInstanceRef<NR::IAudioFilterFactory>(NR::kAudioFilterFactoryClassID);
    if (!module || !audioTrack || !factory)
        return false;
    // The mixer numbers its slots as signed 32-bit values.
    if (slot > static_cast<unsigned int>(std::numeric_limits<std::int32_t>::max()))
        return false;
    // The filter is created for this track's own channel type and sample rate, so one made for
    // another track cannot simply be reused.
    AR::IAudioFilterRef const filter = factory->CreateAudioFilter(
        module->GetModuleID(), audioTrack->GetChannelType(), audioTrack->GetSampleRate(), kNoFilterFlags);
    if (!filter)
        return false;
    LT::AudioMixerActions::SelectTrackAudioFilter(
        LT::GetProject(), audioTrack, static_cast<std::int32_t>(slot), filter, replace);
    // The mixer has just changed the chain, so the list is rebuilt to keep numComponents and
    // getComponentAt in step with it. Component objects fetched before this call are no longer in
    // the list.
    RefreshComponents();
    return true;
}

ObjectPtr TrackObject::GetComponentAt(unsigned int index) const
{
    return EntryAt(mComponents, index);
}

UTF16String TrackObject::GetSmartMixPreference()
{
    MK::IClipTrackRef const clipTrack = QueryInterfaceRef<MK::IClipTrack>(mTrack);
    // The conversion to unsigned turns a negative value into a very large one (-1 becomes
    // 4294967295), so the single upper bound below keeps the table index in range on both sides. A
    // value outside it gives an empty text, not Unknown.
    unsigned int const criteria
        = static_cast<unsigned int>(LT::GetClipTrackAutoDuckCriteria(mParentSequence, clipTrack));
    return criteria <= kHighestCriteria ? UTF16String(kSmartMixTexts[criteria]) : UTF16String();
}

// A value the mixer has no criteria for is refused before the host sees it.
bool TrackObject::SetSmartMixPreference(unsigned int criteria)
{
    // Being unsigned, the value needs no lower check; this also makes sure the cast below yields a
    // criteria within the range that GetSmartMixPreference can name.
    if (criteria > kHighestCriteria)
        return false;
    MK::IClipTrackRef const clipTrack = QueryInterfaceRef<MK::IClipTrack>(mTrack);
    LT::SetClipTrackAutoDuckCriteria(mParentSequence, clipTrack, static_cast<LT::AutoDuckCriteria>(criteria));
    return true;
}

}  // namespace KVR::DOM
