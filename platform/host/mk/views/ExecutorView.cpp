/*
 * Presents the model's undo history as an executor and its undo stack, both served by one object.
 * The view is tied to the project it was made for: each method first checks that this project is
 * still the open one, and otherwise answers with an empty reference, 0 or no entries.
 */
#include "kelcore/utility/StringConversion.h"
#include "lt/PropertyKeys.h"
#include "mk/IExecutor.h"
#include "mk/IProject.h"
#include "mk/PropertySet.h"
#include "mk/views/ModelView.h"
#include "mk/views/Views.h"

namespace host::views {
namespace {

// Undo entries are never written, so nothing is ever posted here.
char const kUndoEntryWarnings[] = "MK.UndoStack";

// The executor and undo stack of the project (the entry is the project's).
class ExecutorView : public CountedView<MK::IExecutor, MK::IUndoStack> {
public:
    using CountedView::CountedView;

    MK::IUndoStackRef GetUndoStack() const override
    {
        // The undo stack is this same object under its other interface; the cast is needed because
        // the method is const and the reference takes a non-const pointer.
        return IsOpen() ? MK::IUndoStackRef(const_cast<ExecutorView*>(this)) : MK::IUndoStackRef();
    }
    std::uint32_t GetCurrentUndoIndex() const override
    {
        return IsOpen() ? static_cast<std::uint32_t>(Model().UndoCount()) : 0;
    }
    std::vector<MK::IPropertiesRef> GetEntries() const override
    {
        std::vector<MK::IPropertiesRef> entries;
        if (!IsOpen())
            return entries;
        for (std::string const& description : Model().History()) {
            MK::IPropertiesRef entry(new PropertySet(kUndoEntryWarnings));
            // A step without a description still gets its entry, just without the property, so
            // entry positions keep matching the model's history.
            if (!description.empty())
                static_cast<PropertySet&>(*entry).Put(LT::kPropertyKey_TextDescription,
                    MK::SerializeableValue<kelcore::UTF16String>(kelcore::utility::UTF8to16(description)));
            entries.push_back(entry);
        }
        return entries;
    }

private:
    bool IsOpen() const
    {
        // Comparing ids matters when another project has been opened since: a project is there,
        // but not this view's.
        model::ProjectState const* const state = Model().Project();
        return state && state->project.id == Entry();
    }
};

}  // namespace
}  // namespace host::views

namespace MK {

IExecutorRef ExecutorOf(IProjectRef const& project)
{
    host::model::ProjectState const* const state = host::model::HostModel::Instance().Project();
    host::views::EntryId const entry = host::views::EntryOf(project);
    if (!state || !project || state->project.id != entry)
        return {};
    return IExecutorRef(new host::views::ExecutorView(entry));
}

}  // namespace MK
