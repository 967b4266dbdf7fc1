/*
 * Answers a request to open the selected timeline clips. The call is logged first, then the
 * selection is checked against the sequence, then the host's reaction is asked, and only after
 * both agree may a title reach the titler. The flag is logged and has no other effect.
 */
#include "lt/OpenTrackItemSelection.h"

#include "base/HostLog.h"
#include "base/Reactions.h"
#include "glyphsmith/TitlerHost.h"
#include "lt/EditSupport.h"
#include "mk/IMasterClip.h"
#include "mk/IProject.h"
#include "mk/ISequence.h"
#include "mk/ITrackItem.h"
#include "mk/views/SelectionViews.h"
#include "mk/views/Views.h"

namespace LT {

bool OpenTrackItemSelection(MK::IProjectRef const& project, MK::ISequenceRef const& sequence,
    MK::ITrackItemSelectionRef const& selection, bool flag, MK::IUndoStackRef const&)
{
    char const* const call = "LT::OpenTrackItemSelection";
    host::model::EntryId const sequenceEntry = host::views::EntryOf(sequence);
    std::vector<host::model::EntryId> const items = host::views::EntriesOf(selection);
    host::HostLog::Instance().Record(call,
        {edit::DescribeEntry(host::views::EntryOf(project)), edit::DescribeEntry(sequenceEntry),
            edit::DescribeItems(items), edit::Flags({flag})});
    host::model::ProjectState const* const state = host::model::HostModel::Instance().Project();
    if (!state || !edit::AreClipsOf(*state, items, sequenceEntry))
        return false;
    // Asked after the selection check, so a reaction set for this action is not consulted for an
    // invalid selection.
    if (!host::Reactions::Instance().ReactToAction(call))
        return false;
    // A title opens in the titler; other clips open in their own panels, which are not here.
    if (items.size() == 1) {
        // The lookup with at throws for an unknown id, so it has to stay behind the AreClipsOf
        // check.
        host::model::TrackItem const& item = state->items.at(items.front());
        host::model::MasterClip const* const clip
            = item.childClip ? host::model::HostModel::Instance().FindMasterClip(item.childClip->masterClip) : nullptr;
        // For a title the titler's own answer becomes the result, so false can also mean that it
        // did not open.
        if (clip && !clip->media.empty() && clip->media.front().titler)
            return host::TitlerHost::Instance().Open(clip->id);
    }
    // Several clips, or a single one that is no title, are accepted without anything being opened
    // here.
    return true;
}

}  // namespace LT
