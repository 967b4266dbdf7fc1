/*
 * Gives scripts their view of one timeline item: which members it has, its type, name and media
 * type, its times and its components. The parent sequence and track are set first, then SetItem
 * reads the item's kind, registers the members that fit it and builds the cached parts. Type,
 * media type and name are asked of the host at each call, while times and component objects are
 * snapshots that last until they are rebuilt. The editing members registered here work on the same
 * host references.
 */
#include "DOM/timeline/TrackItemObject.h"

#include "DOM/MemberRows.h"
#include "DOM/component/ComponentObject.h"
#include "DOM/component/TitleObject.h"
#include "DOM/timeline/SmartTrimSectionObject.h"
#include "IllegalParameterTypeException.h"
#include "DOM/ObjectLists.h"
#include "lt/AutoEdit.h"
#include "lt/SmartTrim.h"
#include "mk/IChildClip.h"
#include "mk/IClipTrackItem.h"
#include "mk/IComponent.h"
#include "mk/IComponentChain.h"
#include "mk/IComponentOwner.h"
#include "mk/IMasterClip.h"
#include "mk/IMedia.h"
#include "mk/ISequence.h"
#include "mk/ITitlerMedia.h"
#include "mk/ITrack.h"
#include "mk/ITrackItem.h"
#include "mk/MasterClipUtils.h"
#include "mk/MediaType.h"
#include "mk/TrackItemType.h"
#include "kelcore/classref/NullInterfaceException.h"

namespace KVR::DOM {

using kelcore::classref::QueryInterfaceRef;

namespace {

using TrackItemRow = MemberRow<TrackItemObject>;

// Every item's.
TrackItemRow const kRows[] = {
    {u"start", Property<&TrackItemObject::GetStart>()},
    {u"end", Property<&TrackItemObject::GetEnd>()},
    {u"type", Property<&TrackItemObject::GetType>()},
};

// A clip's, from the fourth on.
TrackItemRow const kClipRows[] = {
    {u"name", Property<&TrackItemObject::GetName>()},
    {u"mediaType", Property<&TrackItemObject::GetMediaType>()},
    {u"addVideoEffect", Method<&TrackItemObject::AddVideoEffect>(), Parameters(u"effect")},
    {u"addAudioEffect", Method<&TrackItemObject::AddAudioEffect>(), Parameters(u"effect")},
    {u"addVideoTransition", Method<&TrackItemObject::AddTransition>(Required, false, 2.0, 0.5f, false),
        Parameters(u"transition", u"atStart", u"duration", u"alignment", u"flag")},
    {u"addAudioTransition", Method<&TrackItemObject::AddAudioTransition>(Required, false, 2.0, 0.5f, false),
        Parameters(u"transition", u"atStart", u"duration", u"alignment", u"flag")},
    {u"getComponentAt", Method<&TrackItemObject::GetComponentAt>(), Parameters(u"index")},
    {u"numComponents", Property<&TrackItemObject::GetNumComponents>()},
    {u"getComponentByName", Method<&TrackItemObject::GetComponentByName>(), Parameters(u"name")},
    {u"slip", Method<&TrackItemObject::Slip>(Required, true), Parameters(u"seconds", u"flag")},
    {u"slide", Method<&TrackItemObject::Slide>(Required, true), Parameters(u"seconds", u"flag")},
    {u"roll", Method<&TrackItemObject::Roll>(Required, false, true), Parameters(u"seconds", u"atStart", u"flag")},
    {u"moveInTrack", Method<&TrackItemObject::MoveInTrack>(), Parameters(u"seconds")},
    {u"moveToTrack", Method<&TrackItemObject::MoveToTrack>(),
        Parameters(u"videoTrackOffset", u"audioTrackOffset", u"seconds")},
    {u"setName", Method<&TrackItemObject::SetName>(), Parameters(u"name")},
    {u"removeEffects", Method<&TrackItemObject::RemoveEffects>(false, false, true, false, false),
        Parameters(u"flag1", u"flag2", u"flag3", u"flag4", u"flag5")},
    {u"remove", Method<&TrackItemObject::Remove>()},
    {u"setSpeed", Method<&TrackItemObject::SetSpeed>(), Parameters(u"speed", u"duration", u"firstFlag", u"secondFlag")},
    {u"timeStretch", Method<&TrackItemObject::TimeStretch>(), Parameters(u"atStart", u"seconds")},
    {u"trim", Method<&TrackItemObject::Trim>(), Parameters(u"atStart", u"seconds")},
    {u"unlinkVideoAudio", Method<&TrackItemObject::UnlinkVideoAudio>()},
    {u"select", Method<&TrackItemObject::SelectTrackItem>(false), Parameters(u"addToSelection")},
    {u"isSelected", Method<&TrackItemObject::IsSelected>()},
    {u"selectObject", Method<&TrackItemObject::SelectObject>(), Parameters(u"first", u"second", u"third")},
    {u"deleteObject", Method<&TrackItemObject::DeleteObject>()},
    {u"showAllObjects", Method<&TrackItemObject::ObjectTrackingShowAll>()},
    {u"getObjectData", Method<&TrackItemObject::GetObjectData>(0u), Parameters(u"frame")},
    {u"doubleClick", Method<&TrackItemObject::DoubleClickItem>()},
};

// An instant-movie clip's.
TrackItemRow const kInstantMovieRows[] = {
    {u"movieBreakApart", Method<&TrackItemObject::InstantMovieBreakApart>()},
};

// A title clip's: each read hands the script a new title object that nothing native keeps.
TrackItemRow const kTitleRows[] = {
    {u"title", PropertyWithResult<&TrackItemObject::GetTitleObject, &KVR::Engine::ValidateOut_TransferOwnership>()},
};

// A clip's that can be smart-trimmed.
TrackItemRow const kSmartTrimRows[] = {
    {u"numSmartTrimSections", Property<&TrackItemObject::GetNumSmartTrimSections>()},
    {u"getSmartTrimSectionAt", Method<&TrackItemObject::GetSmartTrimSectionAt>(), Parameters(u"index")},
    {u"selectAllSTSections", Method<&TrackItemObject::SelectAllSTSections>()},
    {u"trimSelectedSTSections", Method<&TrackItemObject::TrimSelectedSTSections>()},
    {u"doneWithSmartTrim", Method<&TrackItemObject::DoneWithSmartTrim>()},
};

// Every clip's, last.
TrackItemRow const kDumpRows[] = {
    {u"dumpSmartDataToFile", Method<&TrackItemObject::DumpSmartDataToFile>(), Parameters(u"path")},
    {u"numMotionTrackObjects", Property<&TrackItemObject::GetNumMotionTrackObjects>()},
    {u"getObjectFrameMap", Method<&TrackItemObject::GetObjectFrameMap>()},
};

// A gap's, on top of those every item has.
TrackItemRow const kGapRows[] = {
    {u"rippleDelete", Method<&TrackItemObject::RippleDelete>()},
};

// The type texts of the item kinds other than clips.
struct KindText {
    std::int32_t kind;
    char16_t const* text;
};

// Clips are absent because GetType tells them apart by their content. A kind found neither there
// nor here reads as the invalid text.
KindText const kKindTexts[] = {{MK::kTrackItemType_Gap, u"Empty"}, {MK::kTrackItemType_Transition, u"Transition"},
    {MK::kTrackItemType_Preview, u"Preview"}, {MK::kTrackItemType_Feedback, u"Feedback"}};

char16_t const kInvalidText[] = u"INVALID";

}  // namespace

TrackItemObject::TrackItemObject()
{
    // The kind is not known until SetItem, so just the members common to all items are registered
    // here.
    RegisterRows(*this, kRows);
}

TrackItemObject::~TrackItemObject()
{
    // The section list is held through a pointer that may be null, unlike the component list,
    // which is a plain member.
    if (mSmartTrimSections)
        ReleaseFromBack(*mSmartTrimSections);
    ReleaseFromBack(mComponents);
}

// Must be called before SetItem, which hands this sequence on to the component objects it builds.
void TrackItemObject::SetParentSequence(MK::ISequenceRef const& sequence)
{
    mParentSequence = sequence;
}

// The track is used when a transition is placed on the item.
void TrackItemObject::SetParentTrack(MK::ITrackRef const& track)
{
    mParentTrack = track;
}

// Meant to be called once for an object, with an item that is not null. It adds members and
// removes none, so a second call with an item of another kind would leave the first one's members
// behind.
void TrackItemObject::SetItem(MK::ITrackItemRef const& item)
{
    mTrackItem = item;
    std::int32_t const kind = mTrackItem->GetType();
    if (kind == MK::kTrackItemType_Clip) {
        mClip = QueryInterfaceRef<MK::IClipTrackItem>(mTrackItem);
        // The order of these registrations is the order of the script's members: the three common
        // ones, then the clip's, then the special sets, with the dump rows last.
        RegisterRows(*this, kClipRows);
        // The three tests are independent, so a clip can gain more than one special set, although
        // GetType gives it a single text.
        if (LT::AutoEdit::IsAutoEditMovieTrackItem(mTrackItem))
            RegisterRows(*this, kInstantMovieRows);
        if (IsTitleClip())
            RegisterRows(*this, kTitleRows);
        if (LT::SmartTrim::IsItemValidToSmartTrim(mTrackItem))
            RegisterRows(*this, kSmartTrimRows);
        RegisterRows(*this, kDumpRows);
        RefreshComponents();
    } else {
        // There is no clip view for other kinds. GetName calls through it untested, which holds
        // because the name member is registered for clips alone.
        mClip = MK::IClipTrackItemRef();
        if (kind == MK::kTrackItemType_Gap)
            RegisterRows(*this, kGapRows);
    }
    SetTimes();
}

UTF16String TrackItemObject::GetType() const
{
    std::int32_t const kind = mTrackItem->GetType();
    if (kind == MK::kTrackItemType_Clip) {
        // The title test comes first, so a clip that passes both tests reads as "Title". AddEffect
        // relies on plain clips alone reading as "Clip".
        if (IsTitleClip())
            return u"Title";
        if (LT::AutoEdit::IsAutoEditMovieTrackItem(mTrackItem))
            return u"InstantMovie";
        return u"Clip";
    }
    for (KindText const& entry : kKindTexts)
        if (entry.kind == kind)
            return entry.text;
    return kInvalidText;
}

// For clips only: the clip interface is used without a test, so callers make sure of the kind
// first, as IsTitleClip does.
MK::IMasterClipRef TrackItemObject::MasterClipOf() const
{
    MK::IClipTrackItemRef const clip = QueryInterfaceRef<MK::IClipTrackItem>(mTrackItem);
    return clip->GetChildClip()->GetMasterClip();
}

bool TrackItemObject::IsTitleClip() const
{
    // This test guards MasterClipOf, which can't be used on a gap or a transition.
    if (mTrackItem->GetType() != MK::kTrackItemType_Clip)
        return false;
    // A master clip that yields no media counts as not being a title, and is no error.
    MK::IMediaRef const media = MK::MasterClipUtils::GetMedia(MasterClipOf(), 0);
    if (!media)
        return false;
    // What makes a clip a title is that its media offers the titler interface; its name plays no
    // part.
    return !QueryInterfaceRef<MK::ITitlerMedia>(media->GetMediaInterface()).IsNull();
}

UTF16String TrackItemObject::GetName() const
{
    // The clip view is queried once, when the rows are registered; it looks the item up per call.
    UTF16String name;
    if (!mClip->GetChildClipName(name))
        throw kelcore::classref::NullInterfaceException();  // as a read of the lost child clip
    return name;
}

// AddEffect compares this text with its own "Video" and "Audio", so the spellings must stay in
// step. Any other media type reads as the invalid text.
UTF16String TrackItemObject::GetMediaType() const
{
    kelcore::utility::Guid const type = mTrackItem->GetMediaType();
    if (type == MK::kMediaType_Video)
        return u"Video";
    if (type == MK::kMediaType_Audio)
        return u"Audio";
    return kInvalidText;
}

// Rebuilds the script's component objects from the item's component chain. It runs when a clip is
// set and again after an effect is applied.
bool TrackItemObject::RefreshComponents()
{
    MK::IComponentOwnerRef const owner = QueryInterfaceRef<MK::IComponentOwner>(mTrackItem);
    mComponentChain = owner->GetComponentChain();
    MK::ComponentList components;
    mComponentChain->GetComponents(components);
    // The host's list is fetched before the old objects are released, so if fetching it throws,
    // the old objects are still in place.
    ReleaseFromBack(mComponents);
    for (MK::IComponentRef const& component : components) {
        // Null entries are skipped, so an index counts the objects kept and not places in the
        // chain: for A, null, B the object for B has index 1.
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

// Takes the item's start and end as they are now. New time objects are made each time, so one the
// script already holds is not altered.
void TrackItemObject::SetTimes()
{
    mStartTime.reset(new TimeObject);
    mStartTime->SetTickTime(mTrackItem->GetStart());
    mEndTime.reset(new TimeObject);
    mEndTime->SetTickTime(mTrackItem->GetEnd());
}

ObjectPtr TrackItemObject::GetComponentAt(unsigned int index) const
{
    return EntryAt(mComponents, index);
}

ObjectPtr TrackItemObject::GetComponentByName(UTF16String const& name) const
{
    // The list is searched in chain order, so where two components share a name the first is
    // returned.
    for (boost::intrusive_ptr<ComponentObject> const& component : mComponents)
        if (component->GetName() == name)
            return component;
    // An unknown name is treated as a bad argument and throws; the script does not get a null
    // object.
    throw IllegalParameterTypeException();
}

ObjectPtr TrackItemObject::GetTitleObject() const
{
    // Asked again at each read, because the member was registered when the item was set and the
    // media may no longer be a title's.
    if (!IsTitleClip())
        return nullptr;
    return ObjectPtr(new TitleObject(MasterClipOf()));
}

}  // namespace KVR::DOM
