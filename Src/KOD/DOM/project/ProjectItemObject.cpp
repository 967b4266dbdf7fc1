#include "DOM/project/ProjectItemObject.h"

#include "lt/ProjectItemHelpers.h"
#include "mk/IClipProjectItem.h"
#include "nql/MasterClipProperties.h"

namespace KVR::DOM {

using kelcore::UTF16String;
using kelcore::classref::QueryInterfaceRef;
using KVR::Engine::ScriptItem;
using KVR::Engine::ValidateOut;

ProjectItemObject::ProjectItemObject()
{
    RegisterItem(
        ScriptItem::ConstructReadOnlyProperty(u"name", &ValidateOut<UTF16String>, &ProjectItemObject::GetName, this));
}

ProjectItemObject::~ProjectItemObject()
{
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
        RegisterItem(ScriptItem::ConstructReadOnlyProperty(
            u"clip", &ValidateOut<boost::intrusive_ptr<KVR::Engine::ScriptObject>>, &ProjectItemObject::GetClip, this));
    }
    RegisterItem(ScriptItem::ConstructMethod(
        u"getAllProperties", &ValidateOut<std::vector<UTF16String>>, &ProjectItemObject::GetPropertiesVector, this));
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
    if (!clipItem)
        return properties;
    NQL::GetMasterClipPropertiesDescription(clipItem->GetMasterClip(), properties);
    return properties;
}

void ProjectItemObject::ListenToMessage(kelcore::messaging::Message const&) {}

}  // namespace KVR::DOM
