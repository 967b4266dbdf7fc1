/*
 * Mirrors one host bin as script objects. A refresh walks the bin's children and sorts them into
 * plain items, sequence items with their sequences, and nested bins, which are built the same way
 * down the tree. Scripts then read these lists by index and count. The host container has to be
 * bound before a refresh or a name lookup, either by SetContainer or by the code that makes a
 * nested bin. While a rebuild is unfinished, the list readers throw instead of showing half a
 * list.
 */
#include "DOM/project/ProjectItemContainerObject.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "DOM/IncompleteListException.h"
#include "DOM/ObjectLists.h"
#include "DOM/project/IndexOutOfBoundsException.h"
#include "lt/Project.h"
#include "lt/ProjectActions.h"
#include "lt/ProjectItemHelpers.h"
#include "mk/IClipProjectItem.h"
#include "mk/IMasterClip.h"
#include "mk/IProject.h"
#include "mk/MasterClipUtils.h"

namespace KVR::DOM {

using kelcore::classref::QueryInterfaceRef;

namespace {

// Which children the host lists again after an earlier place in the same list. Found by sorting
// the identities in one block that is freed whole: a set of one node per child would leave its
// freed nodes scattered among the objects just made, and slow what is allocated next.
std::vector<bool> ListedBefore(MK::ProjectItemList const& children)
{
    // Each identity is paired with its place in the list, so the sort brings repeats together and
    // the place survives it.
    std::vector<std::pair<kelcore::utility::Guid, std::size_t>> ids;
    ids.reserve(children.size());
    for (std::size_t index = 0; index < children.size(); ++index)
        ids.emplace_back(children[index]->GetID(), index);
    std::sort(ids.begin(), ids.end());  // equal identities in list order
    std::vector<bool> before(children.size(), false);
    // Starts at 1 because each entry is compared with the one before it. For the identities A, B,
    // A, A the sorted pairs are (A,0), (A,2), (A,3), (B,1), which marks places 2 and 3 and leaves
    // the first A unmarked.
    for (std::size_t at = 1; at < ids.size(); ++at)
        if (ids[at].first == ids[at - 1].first)
            before[ids[at].second] = true;
    return before;
}

MemberRow<ProjectItemContainerObject> const kRows[] = {
    {u"name", Property<&ProjectItemContainerObject::GetName>()},
    {u"getItemAt", Method<&ProjectItemContainerObject::GetItemAt>(), Parameters(u"index")},
    {u"numItems", Property<&ProjectItemContainerObject::GetNumItems>()},
    {u"getBinAt", Method<&ProjectItemContainerObject::GetBinAt>(), Parameters(u"index")},
    {u"numBins", Property<&ProjectItemContainerObject::GetNumBins>()},
    {u"newBin", Method<&ProjectItemContainerObject::CreateNewBin>(), Parameters(u"name")},
    {u"getSequenceItemAt", Method<&ProjectItemContainerObject::GetSequenceItemAt>(), Parameters(u"index")},
    {u"numSequenceItems", Property<&ProjectItemContainerObject::GetNumSequenceItems>()},
};

}  // namespace

ProjectItemContainerObject::ProjectItemContainerObject() : mIncomplete(false)
{
    RegisterRows(*this, kRows);
}

ProjectItemContainerObject::~ProjectItemContainerObject()
{
    // The script objects go first and the host container they were built from goes last.
    ReleaseFromBack(mSequenceObjects);
    ReleaseFromBack(mBinObjects);
    ReleaseFromBack(mSequenceItemObjects);
    ReleaseFromBack(mItemObjects);
    mContainer.Reset();
}

void ProjectItemContainerObject::SetContainer(MK::IProjectItemContainerRef const& container)
{
    mContainer = container;
    RefreshItems(true);
}

void ProjectItemContainerObject::RefreshItems(bool full)
{
    MK::ProjectItemList children;
    // The children are fetched before any list is touched, so if this call throws, the old lists
    // and the flag stay as they were.
    mContainer->GetChildren(children);
    // Set before the first list is emptied. If a later step throws, the flag stays set and the
    // getters refuse to answer.
    mIncomplete = true;
    ReleaseFromBack(mItemObjects);
    mItemObjects.reserve(children.size());  // a bin may hold many thousands: no doubling slack
    ReleaseFromBack(mBinObjects);
    // The identity sets must be cleared together with the lists they describe; an identity left
    // behind would make the loop below skip a child that no longer has an object.
    if (full) {
        ReleaseFromBack(mSequenceObjects);
        mListedSequences.clear();
        ReleaseFromBack(mSequenceItemObjects);
        mListedSequenceItems.clear();
    }
    std::vector<bool> const listedBefore = ListedBefore(children);
    for (std::size_t index = 0; index < children.size(); ++index) {
        MK::IProjectItemRef const& child = children[index];
        // In a partial refresh this skips the sequence items kept from before. In a full one the
        // set starts empty, so it catches only a sequence item already added in this pass.
        if (ProjectItemObjectExists(child))
            continue;
        bool const clipItem = child->GetType() == MK::kProjectItemType_Clip;
        if (clipItem && LT::ProjectItemHelpers::IsSequence(child)) {
            // A sequence that is new in the bin gets its objects in a full refresh only.
            if (full)
                AddSequenceItem(child);
        } else if (clipItem) {
            if (listedBefore[index])  // that clip has its object already
                continue;
            boost::intrusive_ptr<ProjectItemObject> const item(new ProjectItemObject);
            item->SetItem(child);
            mItemObjects.push_back(item);
        } else if (LT::ProjectItemHelpers::IsBin(child)) {
            boost::intrusive_ptr<ProjectItemContainerObject> const bin(new ProjectItemContainerObject);
            bin->mContainer = QueryInterfaceRef<MK::IProjectItemContainer>(child);
            // Nested bins are new objects with empty lists, so they are filled in full even when
            // this refresh is partial. An exception from below passes through here and leaves this
            // bin marked incomplete too.
            bin->RefreshItems(true);
            mBinObjects.push_back(bin);
        }
    }
    // Reached only when no step above threw, and the one place that clears the mark after a
    // rebuild.
    mIncomplete = false;
}

void ProjectItemContainerObject::AddSequenceItem(MK::IProjectItemRef const& child)
{
    boost::intrusive_ptr<ProjectItemObject> const item(new ProjectItemObject);
    item->SetItem(child);
    MK::ISequenceRef const sequence
        = MK::MasterClipUtils::GetSequence(QueryInterfaceRef<MK::IClipProjectItem>(child)->GetMasterClip());
    // Two items may lead to the same sequence; only the first is listed, and the new item object
    // is dropped here.
    if (SequenceObjectExists(sequence))
        return;
    // Both lists grow together from here on, so the item and the sequence at the same index belong
    // to each other.
    mSequenceItemObjects.push_back(item);
    mListedSequenceItems.insert(child->GetID());
    boost::intrusive_ptr<SequenceObject> const object(new SequenceObject);
    object->SetSequence(sequence);
    mSequenceObjects.push_back(object);
    mListedSequences.insert(sequence->GetGUID());
}

bool ProjectItemContainerObject::ProjectItemObjectExists(MK::IProjectItemRef const& item) const
{
    return mListedSequenceItems.count(item->GetID()) > 0;
}

bool ProjectItemContainerObject::SequenceObjectExists(MK::ISequenceRef const& sequence) const
{
    return mListedSequences.count(sequence->GetGUID()) > 0;
}

// Guards each list getter and count. A later refresh that runs to its end lifts the block.
void ProjectItemContainerObject::ThrowIfIncomplete() const
{
    if (mIncomplete)
        throw IncompleteListException();
}

// Asks the host item and not the lists, so it answers even while they are incomplete.
UTF16String ProjectItemContainerObject::GetName() const
{
    return QueryInterfaceRef<MK::IProjectItem>(mContainer)->GetName();
}

ObjectPtr ProjectItemContainerObject::GetItemAt(unsigned int index) const
{
    ThrowIfIncomplete();
    return EntryAt(mItemObjects, index);
}

ObjectPtr ProjectItemContainerObject::GetBinAt(unsigned int index) const
{
    ThrowIfIncomplete();
    return EntryAt(mBinObjects, index);
}

ObjectPtr ProjectItemContainerObject::GetSequenceItemAt(unsigned int index) const
{
    ThrowIfIncomplete();
    return EntryAt(mSequenceItemObjects, index);
}

unsigned int ProjectItemContainerObject::GetNumItems() const
{
    ThrowIfIncomplete();
    return static_cast<unsigned int>(mItemObjects.size());
}

unsigned int ProjectItemContainerObject::GetNumBins() const
{
    ThrowIfIncomplete();
    return static_cast<unsigned int>(mBinObjects.size());
}

unsigned int ProjectItemContainerObject::GetNumSequenceItems() const
{
    ThrowIfIncomplete();
    return static_cast<unsigned int>(mSequenceItemObjects.size());
}

// Has no row in the script table; ProjectObject calls it to find the project's sequence.
ObjectPtr ProjectItemContainerObject::GetSequenceAt(unsigned int index) const
{
    ThrowIfIncomplete();
    return EntryAt(mSequenceObjects, index);
}

bool ProjectItemContainerObject::CreateNewBin(UTF16String const& name)
{
    MK::IProjectItemRef const self = QueryInterfaceRef<MK::IProjectItem>(mContainer);
    MK::IProjectItemRef const created = LT::ProjectActions::CreateBin(LT::GetProject(), self, name);
    if (!created)
        return false;
    boost::intrusive_ptr<ProjectItemContainerObject> const bin(new ProjectItemContainerObject);
    bin->mContainer = QueryInterfaceRef<MK::IProjectItemContainer>(created);
    bin->RefreshItems(true);
    // The new bin is appended without a refresh of this one, so with three bins listed it gets
    // index 3. The next refresh puts it where the host lists it.
    mBinObjects.push_back(bin);
    return true;
}

}  // namespace KVR::DOM
