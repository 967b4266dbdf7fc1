#pragma once

#include <unordered_set>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "DOM/project/ProjectItemObject.h"
#include "DOM/timeline/SequenceObject.h"
#include "DOM/MemberRows.h"
#include "ScriptObject.h"
#include "kelcore/UTF16String.h"
#include "kelcore/utility/Guid.h"
#include "mk/IProjectItemContainer.h"
#include "mk/Refs.h"

namespace KVR::DOM {

// One bin: its plain items, its sequence items (each with its sequence object) and its nested
// bins, rebuilt from the bin's children.
class ProjectItemContainerObject : public KVR::Engine::ScriptObject {
public:
    ProjectItemContainerObject();
    ~ProjectItemContainerObject() override;

    // Binds the bin and rebuilds everything below it.
    void SetContainer(MK::IProjectItemContainerRef const& container);
    // A full refresh rebuilds every list; a partial one keeps the sequence lists and lists no
    // sequence item among the plain items.
    void RefreshItems(bool full);

    kelcore::UTF16String GetName() const;
    ObjectPtr GetItemAt(unsigned int index) const;
    ObjectPtr GetBinAt(unsigned int index) const;
    ObjectPtr GetSequenceItemAt(unsigned int index) const;
    unsigned int GetNumItems() const;
    unsigned int GetNumBins() const;
    unsigned int GetNumSequenceItems() const;
    ObjectPtr GetSequenceAt(unsigned int index) const;
    bool CreateNewBin(kelcore::UTF16String const& name);
    // Whether the host item has its object among the sequence items already (a clip listed twice
    // in one refresh is found by the refresh itself).
    bool ProjectItemObjectExists(MK::IProjectItemRef const& item) const;
    bool SequenceObjectExists(MK::ISequenceRef const& sequence) const;

private:
    void ThrowIfIncomplete() const;
    void AddSequenceItem(MK::IProjectItemRef const& child);

    MK::IProjectItemContainerRef mContainer;
    std::vector<boost::intrusive_ptr<ProjectItemObject>> mItemObjects;
    std::vector<boost::intrusive_ptr<ProjectItemObject>> mSequenceItemObjects;
    std::vector<boost::intrusive_ptr<ProjectItemContainerObject>> mBinObjects;
    std::vector<boost::intrusive_ptr<SequenceObject>> mSequenceObjects;
    // The host identities of what the lists above hold, for the duplicate test of a refresh (the
    // clips' identities are needed during a refresh only, which lists every clip again).
    std::unordered_set<kelcore::utility::Guid> mListedSequenceItems;
    std::unordered_set<kelcore::utility::Guid> mListedSequences;
    // Set while the lists are half rebuilt after a refresh that failed.
    bool mIncomplete;
};

}  // namespace KVR::DOM
