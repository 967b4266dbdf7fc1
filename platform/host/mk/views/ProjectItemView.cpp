/*
 * Shows one entry of the project's bin tree through a single class for bins, clips and the rest.
 * The item's kind, read from the model at the time of the query, decides whether the container or
 * the clip interface is granted. A caller walks the tree by asking for the container and calling
 * GetChildren, which makes a new view for each child, and reaches the media side through
 * GetMasterClip.
 */
#include <cstring>

#include "mk/IClipProjectItem.h"
#include "mk/IMasterClip.h"
#include "mk/IProjectItem.h"
#include "mk/IProjectItemContainer.h"
#include "mk/views/ModelView.h"
#include "mk/views/Views.h"

namespace host::views {
namespace {

using model::ProjectItemKind;

// An entry of a bin; a bin also answers as IProjectItemContainer, a media or sequence item as
// IClipProjectItem.
class ProjectItemView : public CountedView<MK::IProjectItem, MK::IProjectItemContainer, MK::IClipProjectItem> {
public:
    using CountedView::CountedView;

    kelcore::UTF16String GetName() const override
    {
        model::ProjectItem const* const item = Find();
        return item ? item->name : kelcore::UTF16String();
    }
    std::int32_t GetType() const override
    {
        model::ProjectItem const* const item = Find();
        // A removed item gives the same answer as an item of the kind kOther, so this type alone
        // does not show that an item still exists.
        if (!item)
            return MK::kProjectItemType_Other;
        if (item->kind == ProjectItemKind::kBin)
            return MK::kProjectItemType_Bin;
        if (item->kind == ProjectItemKind::kOther)
            return MK::kProjectItemType_Other;
        return MK::kProjectItemType_Clip;
    }
    // The entry id in the first eight bytes: one id per item for the life of the process.
    kelcore::utility::Guid GetID() const override
    {
        // The bytes start as zero and those after the entry id stay so, which makes the ids from
        // two views of one item equal.
        kelcore::utility::Guid::Bytes bytes {};
        EntryId const entry = Entry();
        std::memcpy(bytes.data(), &entry, sizeof entry);
        return kelcore::utility::Guid(bytes);
    }

    void GetChildren(MK::ProjectItemList& children) const override
    {
        model::ProjectItem const* const item = Find();
        if (!item)
            return;
        // Children are added to what the list already holds, and ids that no longer lead to an
        // item are skipped.
        for (EntryId child : item->children)
            if (Model().FindProjectItem(child))
                children.push_back(ViewOfProjectItem(child));
    }

    MK::IMasterClipRef GetMasterClip() const override
    {
        model::ProjectItem const* const item = Find();
        // The clip is looked up as well as the item, so an item without a clip in the model gives
        // an empty reference.
        return item && Model().FindMasterClip(item->masterClip) ? ViewOfMasterClip(item->masterClip)
                                                                : MK::IMasterClipRef();
    }

protected:
    bool Supports(kelcore::classref::InterfaceID const& id) const override
    {
        if (id == MK::IProjectItem::kInterfaceID)
            return true;
        model::ProjectItem const* const item = Find();
        if (!item)
            return false;
        if (id == MK::IProjectItemContainer::kInterfaceID)
            return item->kind == ProjectItemKind::kBin;
        // QueryMap asks about the listed interfaces alone, so the one left here is
        // IClipProjectItem.
        return item->kind == ProjectItemKind::kMedia || item->kind == ProjectItemKind::kSequence;
    }

private:
    model::ProjectItem const* Find() const { return Model().FindProjectItem(Entry()); }
};

}  // namespace

MK::IProjectItemRef ViewOfProjectItem(EntryId item)
{
    return MK::IProjectItemRef(new ProjectItemView(item));
}

}  // namespace host::views
