/*
 * Presents one host project item to scripts. The constructor registers only the name; SetItem then
 * binds the host item and adds the members that suit its kind, with a master clip object for
 * media. GetName needs a bound item, while the property list of an unbound one is empty.
 */
#include "DOM/project/ProjectItemObject.h"

#include "lt/ProjectItemHelpers.h"
#include "mk/IClipProjectItem.h"
#include "nql/MasterClipProperties.h"

namespace KVR::DOM {

using kelcore::classref::QueryInterfaceRef;

namespace {

MemberRow<ProjectItemObject> const kRows[] = {
    {u"name", Property<&ProjectItemObject::GetName>()},
};

// A media item's.
MemberRow<ProjectItemObject> const kMediaRows[] = {
    {u"clip", Property<&ProjectItemObject::GetClip>()},
};

// Every item's, after the media rows.
MemberRow<ProjectItemObject> const kPropertyRows[] = {
    {u"getAllProperties", Method<&ProjectItemObject::GetPropertiesVector>()},
};

}  // namespace

ProjectItemObject::ProjectItemObject()
{
    RegisterRows(*this, kRows);
}

ProjectItemObject::~ProjectItemObject()
{
    // The clip object was given the item in SetItem, so it is let go before the item is.
    mClipObject.reset();
    mItem.Reset();
}

void ProjectItemObject::SetItem(MK::IProjectItemRef const& item)
{
    mItem = item;
    if (LT::ProjectItemHelpers::IsMedia(mItem)) {
        MK::IClipProjectItemRef const clipItem = QueryInterfaceRef<MK::IClipProjectItem>(mItem);
        mClipObject.reset(new MasterClipObject);
        mClipObject->SetClip(clipItem->GetMasterClip());
        mClipObject->SetParentItem(mItem);
        RegisterRows(*this, kMediaRows);
    }
    RegisterRows(*this, kPropertyRows);
}

UTF16String ProjectItemObject::GetName() const
{
    return mItem->GetName();
}

std::vector<UTF16String> ProjectItemObject::GetPropertiesVector() const
{
    std::vector<UTF16String> properties;
    if (!mItem)
        return properties;
    MK::IClipProjectItemRef const clipItem = QueryInterfaceRef<MK::IClipProjectItem>(mItem);
    // The test is for the clip interface, not for media: sequence items have it too, as
    // AddSequenceItem relies on. An item without it gives an empty list.
    if (!clipItem)
        return properties;
    NQL::GetMasterClipPropertiesDescription(clipItem->GetMasterClip(), properties);
    return properties;
}

void ProjectItemObject::ListenToMessage(kelcore::messaging::Message const&) {}

}  // namespace KVR::DOM
