#include "DOM/timeline/TrackItemObject.h"

#include "DOM/NotYetBuiltMember.h"
#include "DOM/component/ComponentObject.h"
#include "DOM/component/TitleObject.h"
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

namespace KVR::DOM {

using kelcore::UTF16String;
using kelcore::classref::QueryInterfaceRef;
using KVR::Engine::ScriptItem;
using KVR::Engine::ScriptObject;
using KVR::Engine::ValidateIn;
using KVR::Engine::ValidateOut;

namespace {

using ObjectPtr = boost::intrusive_ptr<ScriptObject>;

constexpr std::uint32_t kMethod = ScriptItem::kMethod;
constexpr std::uint32_t kProperty = ScriptItem::kReadOnlyProperty;

NotYetBuiltRow const kEffectRows[] = {{u"addVideoEffect", kMethod}, {u"addAudioEffect", kMethod},
    {u"addVideoTransition", kMethod}, {u"addAudioTransition", kMethod}};
NotYetBuiltRow const kEditingRows[] = {{u"slip", kMethod}, {u"slide", kMethod}, {u"roll", kMethod},
    {u"moveInTrack", kMethod}, {u"moveToTrack", kMethod}, {u"setName", kMethod}, {u"removeEffects", kMethod},
    {u"remove", kMethod}, {u"setSpeed", kMethod}, {u"timeStretch", kMethod}, {u"trim", kMethod},
    {u"unlinkVideoAudio", kMethod}, {u"select", kMethod}, {u"isSelected", kMethod}, {u"selectObject", kMethod},
    {u"deleteObject", kMethod}, {u"showAllObjects", kMethod}, {u"getObjectData", kMethod}, {u"doubleClick", kMethod}};
NotYetBuiltRow const kAutoMovieRows[] = {{u"movieBreakApart", kMethod}};
NotYetBuiltRow const kSmartTrimRows[] = {{u"numSmartTrimSections", kProperty}, {u"getSmartTrimSectionAt", kMethod},
    {u"selectAllSTSections", kMethod}, {u"trimSelectedSTSections", kMethod}, {u"doneWithSmartTrim", kMethod}};
NotYetBuiltRow const kDumpRows[]
    = {{u"dumpSmartDataToFile", kMethod}, {u"numMotionTrackObjects", kProperty}, {u"getObjectFrameMap", kMethod}};
NotYetBuiltRow const kGapRows[] = {{u"rippleDelete", kMethod}};

// The type texts of the item kinds other than clips.
struct KindText {
    std::int32_t kind;
    char16_t const* text;
};

KindText const kKindTexts[] = {{TrackItemObject::kGap, u"Empty"}, {TrackItemObject::kTransition, u"Transition"},
    {TrackItemObject::kPreview, u"Preview"}, {TrackItemObject::kFeedback, u"Feedback"}};

char16_t const kInvalidText[] = u"INVALID";

}  // namespace

TrackItemObject::TrackItemObject()
{
    RegisterItem(
        ScriptItem::ConstructReadOnlyProperty(u"start", &ValidateOut<ObjectPtr>, &TrackItemObject::GetStart, this));
    RegisterItem(
        ScriptItem::ConstructReadOnlyProperty(u"end", &ValidateOut<ObjectPtr>, &TrackItemObject::GetEnd, this));
    RegisterItem(
        ScriptItem::ConstructReadOnlyProperty(u"type", &ValidateOut<UTF16String>, &TrackItemObject::GetType, this));
}

TrackItemObject::~TrackItemObject()
{
    ReleaseFromBack(mComponents);
}

void TrackItemObject::SetParentSequence(MK::ISequenceRef const& sequence)
{
    mParentSequence = sequence;
}

void TrackItemObject::SetParentTrack(MK::ITrackRef const& track)
{
    mParentTrack = track;
}

void TrackItemObject::SetItem(MK::ITrackItemRef const& item)
{
    mTrackItem = item;
    std::int32_t const kind = mTrackItem->GetType();
    if (kind == kClip) {
        RegisterClipMembers();
        if (LT::AutoEdit::IsAutoEditMovieTrackItem(mTrackItem))
            RegisterNotYetBuilt(*this, kAutoMovieRows);
        if (IsTitleClip())
            RegisterItem(ScriptItem::ConstructReadOnlyProperty(
                u"title", &KVR::Engine::ValidateOut_TransferOwnership, &TrackItemObject::GetTitleObject, this));
        if (LT::SmartTrim::IsItemValidToSmartTrim(mTrackItem))
            RegisterNotYetBuilt(*this, kSmartTrimRows);
        RegisterNotYetBuilt(*this, kDumpRows);
        RefreshComponents();
    } else if (kind == kGap) {
        RegisterNotYetBuilt(*this, kGapRows);
    }
    SetTimes();
}

// Orders 4 to 31 of the clip's members.
void TrackItemObject::RegisterClipMembers()
{
    RegisterItem(
        ScriptItem::ConstructReadOnlyProperty(u"name", &ValidateOut<UTF16String>, &TrackItemObject::GetName, this));
    RegisterItem(ScriptItem::ConstructReadOnlyProperty(
        u"mediaType", &ValidateOut<UTF16String>, &TrackItemObject::GetMediaType, this));
    RegisterNotYetBuilt(*this, kEffectRows);
    RegisterItem(ScriptItem::ConstructMethod(u"getComponentAt", ValidateIn<unsigned int>(), &ValidateOut<ObjectPtr>,
        &TrackItemObject::GetComponentAt, this));
    RegisterItem(ScriptItem::ConstructReadOnlyProperty(
        u"numComponents", &ValidateOut<unsigned int>, &TrackItemObject::GetNumComponents, this));
    RegisterItem(ScriptItem::ConstructMethod(u"getComponentByName", ValidateIn<UTF16String>(), &ValidateOut<ObjectPtr>,
        &TrackItemObject::GetComponentByName, this));
    RegisterNotYetBuilt(*this, kEditingRows);
}

UTF16String TrackItemObject::GetType() const
{
    std::int32_t const kind = mTrackItem->GetType();
    if (kind == kClip) {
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

MK::IMasterClipRef TrackItemObject::MasterClipOf() const
{
    MK::IClipTrackItemRef const clip = QueryInterfaceRef<MK::IClipTrackItem>(mTrackItem);
    return clip->GetChildClip()->GetMasterClip();
}

bool TrackItemObject::IsTitleClip() const
{
    if (mTrackItem->GetType() != kClip)
        return false;
    MK::IMediaRef const media = MK::MasterClipUtils::GetMedia(MasterClipOf(), 0);
    if (!media)
        return false;
    return !QueryInterfaceRef<MK::ITitlerMedia>(media->GetMediaInterface()).IsNull();
}

UTF16String TrackItemObject::GetName() const
{
    MK::IClipTrackItemRef const clip = QueryInterfaceRef<MK::IClipTrackItem>(mTrackItem);
    return clip->GetChildClip()->GetName();
}

UTF16String TrackItemObject::GetMediaType() const
{
    kelcore::utility::Guid const type = mTrackItem->GetMediaType();
    if (type == MK::kMediaType_Video)
        return u"Video";
    if (type == MK::kMediaType_Audio)
        return u"Audio";
    return kInvalidText;
}

bool TrackItemObject::RefreshComponents()
{
    MK::IComponentOwnerRef const owner = QueryInterfaceRef<MK::IComponentOwner>(mTrackItem);
    mComponentChain = owner->GetComponentChain();
    MK::ComponentList components;
    mComponentChain->GetComponents(components);
    ReleaseFromBack(mComponents);
    for (MK::IComponentRef const& component : components) {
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

void TrackItemObject::SetTimes()
{
    mStartTime.reset(new TimeObject);
    mStartTime->SetTickTime(mTrackItem->GetStart());
    mEndTime.reset(new TimeObject);
    mEndTime->SetTickTime(mTrackItem->GetEnd());
}

boost::intrusive_ptr<ScriptObject> TrackItemObject::GetComponentAt(unsigned int index) const
{
    return EntryAt(mComponents, index);
}

boost::intrusive_ptr<ScriptObject> TrackItemObject::GetComponentByName(UTF16String const& name) const
{
    for (boost::intrusive_ptr<ComponentObject> const& component : mComponents)
        if (component->GetName() == name)
            return component;
    throw IllegalParameterTypeException();
}

boost::intrusive_ptr<ScriptObject> TrackItemObject::GetTitleObject() const
{
    if (!IsTitleClip())
        return nullptr;
    return boost::intrusive_ptr<ScriptObject>(new TitleObject(MasterClipOf()));
}

}  // namespace KVR::DOM
