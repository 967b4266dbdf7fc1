// The smart-trim members of the track item object: the clip's sections as objects, built from
// the host's smart-trim manager on first use and kept until doneWithSmartTrim.
#include "DOM/ObjectLists.h"
#include "DOM/timeline/SmartTrimSectionObject.h"
#include "DOM/timeline/TrackItemObject.h"
#include "lt/Project.h"
#include "mk/IProject.h"
#include "lt/SmartTrimManager.h"
#include "mk/ISequence.h"
#include "mk/ITrackItemGroup.h"

namespace KVR::DOM {

using kelcore::classref::QueryInterfaceRef;

namespace {

kelcore::classref::InterfaceRef<LT::SmartTrim::ISmartTrimManager> Manager()
{
    kelcore::classref::InterfaceRef<LT::SmartTrim::ISmartTrimManager> manager
        = LT::SmartTrim::GetSmartTrimManagerInstance();
    if (!manager)
        throw kelcore::classref::NullInterfaceException();
    return manager;
}

}  // namespace

void TrackItemObject::CreateSmartTrimSectionObjects()
{
    // Made once per smart-trim session: a session with sections lists them until it is done.
    if (mSmartTrimSections)
        return;
    LT::SmartTrim::SectionMap sections;
    Manager()->GetTrimmableSections(mTrackItem, sections);
    if (sections.empty())
        return;
    auto made = std::make_unique<SmartTrimSections>();
    for (auto const& [start, section] : sections)
        made->emplace_back(new SmartTrimSectionObject(mTrackItem, section));
    mSmartTrimSections = std::move(made);
}

unsigned int TrackItemObject::GetNumSmartTrimSections()
{
    CreateSmartTrimSectionObjects();
    return mSmartTrimSections ? static_cast<unsigned int>(mSmartTrimSections->size()) : 0;
}

ObjectPtr TrackItemObject::GetSmartTrimSectionAt(unsigned int index)
{
    CreateSmartTrimSectionObjects();
    static SmartTrimSections const kNone;
    return EntryAt(mSmartTrimSections ? *mSmartTrimSections : kNone, index);
}

// The timeline's selection as a group; the null-interface exception when the sequence has none.
MK::ITrackItemSelectionRef TrackItemObject::SelectionForSmartTrim(bool& empty) const
{
    MK::ITrackItemSelectionRef const selection = mParentSequence->GetCurrentSelection();
    MK::ITrackItemGroupRef const group = QueryInterfaceRef<MK::ITrackItemGroup>(selection);
    MK::TrackItemList items;
    group->GetItems(items);
    empty = items.empty();
    return selection;
}

bool TrackItemObject::SelectAllSTSections()
{
    bool empty = true;
    MK::ITrackItemSelectionRef const selection = SelectionForSmartTrim(empty);
    if (empty)
        return false;
    Manager()->SelectAllSections(selection, true);
    return true;
}

bool TrackItemObject::TrimSelectedSTSections()
{
    bool empty = true;
    MK::ITrackItemSelectionRef const selection = SelectionForSmartTrim(empty);
    if (empty)
        return false;
    return Manager()->TrimSelectedSections(selection, LT::GetProject(), true) >= kelcore::kSuccess;
}

bool TrackItemObject::DoneWithSmartTrim()
{
    if (mSmartTrimSections) {
        ReleaseFromBack(*mSmartTrimSections);
        mSmartTrimSections.reset();
    }
    return true;
}

}  // namespace KVR::DOM
