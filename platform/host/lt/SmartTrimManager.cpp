/*
 * Implements the smart-trim manager over the host model. GetTrimmableSections hands out section
 * views that store only ids, and the caller passes these back to the setters, which find the
 * section again inside an undoable model edit. TrimSelectedSections then cuts the sections that
 * are selected and not kept. Mode, options and availability live in one process-wide state shared
 * by all manager objects, outside the project and its undo steps. The manager's changing calls are
 * logged before their arguments are checked, so refused calls appear in the log too.
 */
#include "lt/SmartTrimManager.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/HostLog.h"
#include "lt/EditSupport.h"
#include "mk/DataWriter.h"
#include "mk/ITrackItem.h"
#include "mk/IMasterClip.h"
#include "mk/IProject.h"
#include "mk/views/ModelView.h"
#include "mk/views/SelectionViews.h"
#include "mk/views/Views.h"
#include "model/TimelineEdits.h"
#include "model/TrackLayout.h"

namespace LT::SmartTrim {
namespace {

using host::model::EntryId;
using host::model::HostModel;
using host::model::ProjectState;
using host::model::SmartTrimSection;
using host::model::TrackItem;
using kelmediatypes::TickTime;

// A negative result: the selection held nothing to cut.
constexpr kelcore::Result kNothingToTrim = -1;

// These initial values are also what ResetSmartTrim returns to.
struct ManagerState {
    bool available = true;
    bool mode = false;
    SmartTrimOptions options;
};

ManagerState& State()
{
    // Allocated once and never deleted, so it stays usable while other static objects are being
    // destroyed at exit.
    static auto* state = new ManagerState;
    return *state;
}

// The section of the item, looked for first at the place it was last found: a clip can hold
// a great many sections, and a search from the front for each would make reading them all
// quadratic. The place is updated when the section has moved.
SmartTrimSection const* FindSection(EntryId item, EntryId section, std::size_t& place)
{
    TrackItem const* const found = HostModel::Instance().FindItem(item);
    if (!found)
        return nullptr;
    std::vector<SmartTrimSection> const& sections = found->smartTrimSections;
    // The place is only a hint: the list may have shrunk or shifted since, so both the bound and
    // the id are checked before it is used. The pointer returned leads into the model's own vector
    // and must not be held across an edit.
    if (place < sections.size() && sections[place].id == section)
        return &sections[place];
    auto const entry = std::find_if(
        sections.begin(), sections.end(), [section](SmartTrimSection const& s) { return s.id == section; });
    if (entry == sections.end())
        return nullptr;
    place = static_cast<std::size_t>(entry - sections.begin());
    return &*entry;
}

// One section of one item; it looks the section up at every call.
class SectionView : public host::views::CountedView<TrimmableSection, MK::ISerializeable> {
public:
    SectionView(EntryId item, EntryId section, std::size_t place) : CountedView(item, section), mPlace(place) {}

    // The view's index slot carries the section's id, not its position; the position is in mPlace
    // and may go stale.
    EntryId Section() const { return static_cast<EntryId>(Index()); }

    void GetSectionsStartEnd(TickTime& start, TickTime& end) const override
    {
        SmartTrimSection const* const found = FindSection(Entry(), Section(), mPlace);
        start = TickTime(found ? found->start : 0);
        end = TickTime(found ? found->end : 0);
    }
    void GetTrimmableReason(kelcore::UTF16String& code, kelcore::UTF16String& reason) const override
    {
        SmartTrimSection const* const found = FindSection(Entry(), Section(), mPlace);
        code = found ? found->reasonCode : kelcore::UTF16String();
        reason = found ? found->reason : kelcore::UTF16String();
    }
    bool IsSectionSelected() const override
    {
        SmartTrimSection const* const found = FindSection(Entry(), Section(), mPlace);
        return found && found->selected;
    }
    // A section that is gone writes nothing.
    void WriteTo(MK::DataWriter& node) const override
    {
        SmartTrimSection const* const found = FindSection(Entry(), Section(), mPlace);
        if (!found)
            return;
        node.Value(kKey_Start, MK::SerializeableValue<long long>(found->start));
        node.Value(kKey_End, MK::SerializeableValue<long long>(found->end));
        node.WriteValue(kKey_ReasonCode, found->reasonCode);
        node.WriteValue(kKey_Reason, found->reason);
        node.Value(kKey_Selected, MK::SerializeableValue<bool>(found->selected));
    }

private:
    // Mutable because the const readers refresh it when the section has moved. It affects speed
    // only, never which section is found.
    mutable std::size_t mPlace;  // where in the item's sections this one was last found

    static inline kelcore::utility::ImmutableString const kKey_Start {u"Start"};
    static inline kelcore::utility::ImmutableString const kKey_End {u"End"};
    static inline kelcore::utility::ImmutableString const kKey_ReasonCode {u"ReasonCode"};
    static inline kelcore::utility::ImmutableString const kKey_Reason {u"Reason"};
    static inline kelcore::utility::ImmutableString const kKey_Selected {u"Selected"};
};

SectionView const* ViewOf(TrimmableSectionRef const& section)
{
    // Gives null for a section that is not a SectionView, which EditSection ignores and
    // ItemAndSection logs as "none".
    return dynamic_cast<SectionView const*>(section.Get());
}

void Record(char const* call, std::vector<std::string> args)
{
    host::HostLog::Instance().Record(call, std::move(args));
}

// An undoable change of the section, when it belongs to the item; change says whether it did.
template <class Change>
void EditSection(MK::ITrackItemRef const& item, TrimmableSectionRef const& section, Change const& change)
{
    SectionView const* const view = ViewOf(section);
    EntryId const itemEntry = host::views::EntryOf(item);
    // A section taken from one clip cannot be edited through another; such a call ends here
    // without opening an edit.
    if (!view || view->Entry() != itemEntry)
        return;
    EntryId const sectionEntry = view->Section();
    HostModel::Instance().Edit([&](ProjectState& state) {
        auto const found = state.items.find(itemEntry);
        if (found == state.items.end())
            return false;
        TrackItem& target = found->second;
        // Searched by id in the state being edited, since the view's remembered place may be out
        // of date. When the section is gone, the edit reports no change.
        for (SmartTrimSection& entry : target.smartTrimSections)
            if (entry.id == sectionEntry)
                return change(target, entry);
        return false;
    });
}

std::vector<std::string> ItemAndSection(MK::ITrackItemRef const& item, TrimmableSectionRef const& section)
{
    SectionView const* const view = ViewOf(section);
    return {
        edit::DescribeEntry(host::views::EntryOf(item)), view ? std::to_string(view->Section()) : std::string("none")};
}

bool IsTrimCandidate(SmartTrimSection const& section)
{
    return section.selected && !section.kept;
}

// Cuts the item's selected sections out of its track; the pieces keep the sections inside them.
bool TrimItem(HostModel& model, ProjectState& state, EntryId id)
{
    TrackItem const& item = std::as_const(state).items.at(id);
    // Copied, together with the track id below, because the sections are erased from the item next
    // and clearing ranges may then split or remove the item. The item reference is not used after
    // that point.
    std::vector<SmartTrimSection> cut;
    std::copy_if(
        item.smartTrimSections.begin(), item.smartTrimSections.end(), std::back_inserter(cut), &IsTrimCandidate);
    if (cut.empty())
        return false;
    EntryId const track = item.track;
    // Removed before the cutting, so that pieces made from this item do not carry the sections
    // that were just cut.
    state.items.at(id).smartTrimSections.erase(std::remove_if(state.items.at(id).smartTrimSections.begin(),
                                                   state.items.at(id).smartTrimSections.end(), &IsTrimCandidate),
        state.items.at(id).smartTrimSections.end());
    // Starts and ends are on the same scale as the item's own start and end, so they are passed on
    // as they are, without an offset.
    for (auto section = cut.rbegin(); section != cut.rend(); ++section)
        host::model::ClearTrackRange(model, state, track, section->start, section->end);
    // Visits every item on the track, not only the new pieces, and drops sections that reach past
    // their item. Take a clip from 0 to 100 with 20 to 40 cut and another section at 50 to 60: the
    // piece from 0 to 20 cannot hold that section because 60 is past 20, while the piece from 40
    // to 100 keeps it.
    for (EntryId piece : std::as_const(state).tracks.at(track).items) {
        TrackItem const& current = std::as_const(state).items.at(piece);
        auto const outside = [&current](SmartTrimSection const& section) {
            return section.start < current.start || section.end > current.end;
        };
        // Tested through the const state first, so an item is opened for writing only when
        // something has to go.
        if (std::any_of(current.smartTrimSections.begin(), current.smartTrimSections.end(), outside)) {
            std::vector<SmartTrimSection>& sections = state.items.at(piece).smartTrimSections;
            sections.erase(std::remove_if(sections.begin(), sections.end(), outside), sections.end());
        }
    }
    return true;
}

// Holds no data of its own: settings come from State() and sections from the model, so separate
// instances behave as one. It stands for no model entry, hence kNoEntry.
class Manager : public host::views::CountedView<ISmartTrimManager> {
public:
    Manager() : CountedView(host::model::kNoEntry) {}

    bool GetSmartTrimMode() const override { return State().mode; }
    void GetSmartTrimOptions(SmartTrimOptions& options) const override { options = State().options; }
    void SetSmartTrimOptions(SmartTrimOptions const& options) override
    {
        Record("LT::SmartTrim::SetSmartTrimOptions",
            {std::to_string(options.considerTags.size()), std::to_string(options.quality),
                std::to_string(options.interest), std::to_string(options.mode)});
        // Replaces the options whole, tags included; the log above gets only the number of tags.
        State().options = options;
    }

    kelcore::Result GetTrimmableSections(MK::ITrackItemRef const& item, SectionMap& sections) const override
    {
        EntryId const entry = host::views::EntryOf(item);
        TrackItem const* const found = HostModel::Instance().FindItem(entry);
        if (!found)
            return kNothingToTrim;
        std::vector<SmartTrimSection> const& all = found->smartTrimSections;
        // Entries are added to the caller's map without clearing it, and emplace leaves an
        // existing key alone, so of two sections with the same start the first one stays. An item
        // that has no sections left to offer still gives success. The position goes into the view,
        // so its first read needs no search.
        for (std::size_t place = 0; place < all.size(); ++place)
            if (!all[place].kept)
                sections.emplace(
                    TickTime(all[place].start), TrimmableSectionRef(new SectionView(entry, all[place].id, place)));
        return kelcore::kSuccess;
    }

    // The project argument is not used; the edit runs on the host model's project. The notify flag
    // is only logged.
    kelcore::Result TrimSelectedSections(
        MK::ITrackItemSelectionRef const& selection, MK::IProjectRef const&, bool notify) override
    {
        std::vector<EntryId> const items = host::views::EntriesOf(selection);
        Record("LT::SmartTrim::TrimSelectedSections", {edit::DescribeItems(items), edit::Flags({notify})});
        HostModel& model = HostModel::Instance();
        bool const trimmed = model.Edit([&](ProjectState& state) {
            bool any = false;
            // Each track is settled once, however many of its clips were trimmed.
            std::set<EntryId> tracks;
            for (EntryId id : items) {
                auto const found = state.items.find(id);
                if (found == state.items.end() || found->second.kind != MK::kTrackItemType_Clip)
                    continue;
                // Read before the trim, because cutting may remove the item this iterator points
                // to.
                EntryId const track = found->second.track;
                if (TrimItem(model, state, id)) {
                    any = true;
                    tracks.insert(track);
                }
            }
            for (EntryId track : tracks)
                if (!host::model::SettleTrack(model, state, track))
                    return false;
            return any;
        });
        return trimmed ? kelcore::kSuccess : kNothingToTrim;
    }

    void SetSectionSelected(MK::ITrackItemRef const& item, TrimmableSectionRef const& section, bool selected) override
    {
        std::vector<std::string> args = ItemAndSection(item, section);
        args.push_back(edit::Flags({selected}));
        Record("LT::SmartTrim::SetSectionSelected", args);
        EditSection(item, section, [selected](TrackItem&, SmartTrimSection& entry) {
            // A kept section cannot be selected again. Setting the state it already has counts as
            // no change.
            if (entry.kept || entry.selected == selected)
                return false;
            entry.selected = selected;
            return true;
        });
    }

    void SetSectionStart(
        MK::ITrackItemRef const& item, TrimmableSectionRef const& section, TickTime const& start) override
    {
        std::vector<std::string> args = ItemAndSection(item, section);
        args.push_back(std::to_string(start.GetTicks()));
        Record("LT::SmartTrim::SetSectionStart", args);
        std::int64_t const ticks = start.GetTicks();
        EditSection(item, section, [ticks](TrackItem& owner, SmartTrimSection& entry) {
            // Keeps the start inside the clip and strictly before the end. For a clip from 0 to
            // 100 and a section from 20 to 40, 0 and 39 are accepted, while 40 is refused and 20
            // changes nothing. A SectionMap fetched earlier keeps the old start as its key,
            // although its view reports the new one.
            if (ticks < owner.start || ticks >= entry.end || ticks == entry.start)
                return false;
            entry.start = ticks;
            return true;
        });
    }

    void SetSectionEnd(MK::ITrackItemRef const& item, TrimmableSectionRef const& section, TickTime const& end) override
    {
        std::vector<std::string> args = ItemAndSection(item, section);
        args.push_back(std::to_string(end.GetTicks()));
        Record("LT::SmartTrim::SetSectionEnd", args);
        std::int64_t const ticks = end.GetTicks();
        EditSection(item, section, [ticks](TrackItem& owner, SmartTrimSection& entry) {
            // The mirror of the start rule, with the clip's end itself allowed: for the same
            // section 100 is accepted, while 101 and 20 are refused.
            if (ticks > owner.end || ticks <= entry.start || ticks == entry.end)
                return false;
            entry.end = ticks;
            return true;
        });
    }

    void SelectAllSections(MK::ITrackItemSelectionRef const& selection, bool selected) override
    {
        std::vector<EntryId> const items = host::views::EntriesOf(selection);
        Record("LT::SmartTrim::SelectAllSections", {edit::DescribeItems(items), edit::Flags({selected})});
        // All clips are handled in one edit, so a single undo step covers the whole selection.
        // Items no longer in the project are passed over.
        HostModel::Instance().Edit([&](ProjectState& state) {
            bool changed = false;
            for (EntryId id : items) {
                auto const found = std::as_const(state).items.find(id);
                if (found == state.items.end())
                    continue;
                for (std::size_t i = 0; i < found->second.smartTrimSections.size(); ++i) {
                    SmartTrimSection const& entry = found->second.smartTrimSections[i];
                    // Only sections whose state differs are written, so a repeated call reports no
                    // change.
                    if (!entry.kept && entry.selected != selected) {
                        state.items.at(id).smartTrimSections[i].selected = selected;
                        changed = true;
                    }
                }
            }
            return changed;
        });
    }

    void KeepSection(MK::ITrackItemRef const& item, TrimmableSectionRef const& section) override
    {
        Record("LT::SmartTrim::KeepSection", ItemAndSection(item, section));
        EditSection(item, section, [](TrackItem&, SmartTrimSection& entry) {
            if (entry.kept)
                return false;
            // Deselected as well, so the section no longer shows as selected. The manager has no
            // call that clears kept; undoing the edit brings the section back.
            entry.kept = true;
            entry.selected = false;
            return true;
        });
    }
};

}  // namespace

kelcore::classref::InterfaceRef<ISmartTrimManager> GetSmartTrimManagerInstance()
{
    // Checked only here: a manager handed out earlier goes on working after availability is
    // switched off.
    if (!State().available)
        return {};
    return kelcore::classref::InterfaceRef<ISmartTrimManager>(new Manager);
}

void ResetSmartTrim()
{
    // Also makes the manager available again and turns the mode off, whatever was set before.
    State() = ManagerState();
}

void SetSmartTrimAvailable(bool available)
{
    State().available = available;
}

void ToggleSmartTrimMode()
{
    State().mode = !State().mode;
    // Logged after the flip, so the entry shows the new mode.
    host::HostLog::Instance().Record("LT::SmartTrim::ToggleSmartTrimMode", {State().mode ? "on" : "off"});
}

}  // namespace LT::SmartTrim
