// The sequence's instant movie: the host cuts a movie from chosen clips in a movie theme's style.
// Nothing here reads or changes the bound sequence.
#include "DOM/project/AutomationResult.h"
#include "DOM/ScriptSeconds.h"
#include "DOM/project/MasterClipObject.h"
#include "DOM/timeline/SequenceObject.h"
#include "kelcore/classref/NullInterfaceException.h"
#include "kelcore/messaging/Station.h"
#include "lt/AutomationMessages.h"
#include "lt/ScriptActions/AutomationDataRepository.h"
#include "lt/ScriptActions/AutomationMovieThemeOptions.h"
#include "lt/ScriptActions/PrimitiveData.h"
#include "lt/ScriptActions/TypeKeys.h"
#include "nql/AutoEditWorkflow.h"
#include "qpv/InstantMoviesView.h"
#include "qpv/Stations.h"
#include "tvn/AutomationMessages.h"
#include "tvn/Commander.h"
#include "tvn/WindowImpl.h"

namespace KVR::DOM {
namespace {

namespace actions = LT::ScriptActions;
using OptionsRef = kelcore::classref::InterfaceRef<actions::AutomationMovieThemeOptions, kelcore::classref::Unknown>;

// This command goes to the current target commander; the two below go straight to the
// instant-movies window.
constexpr std::int32_t kOpenInstantMovieCommand = 13208;
constexpr std::int32_t kOpenThemeDialogCommand = 1006;
constexpr std::int32_t kApplyThemeCommand = 1002;

actions::AutomationDataRepositoryRef RepositoryOrThrow()
{
    actions::AutomationDataRepositoryRef repository = actions::GetAutomationDataRepository();
    if (!repository)
        throw kelcore::classref::NullInterfaceException();
    return repository;
}

// Whether the instant-movies window took the command; false without that window.
bool PostToInstantMoviesWindow(std::int32_t command)
{
    // The view is looked up at every call, so no pointer outlives a closed window. A missing view,
    // a UI object of another type and a refused command all give the same false.
    QPV::View* const view = QPV::ViewFactory::Instance().GetView(QPV::kInstantMoviesViewID);
    auto* const window = view ? dynamic_cast<TVN::WindowImpl*>(view->GetUIObject()) : nullptr;
    return window && window->PostCommand(TVN::Command(command));
}

// The options record the host holds while its theme dialog is open; empty otherwise.
OptionsRef MovieThemeOptions()
{
    // A missing repository throws, while a missing record or one of another type comes back as an
    // empty reference, which SetOption turns into false.
    actions::AutomationDataRepositoryRef const repository = RepositoryOrThrow();
    return kelcore::classref::QueryInterfaceRef<actions::AutomationMovieThemeOptions>(
        repository->GetItem(actions::typeAutomationMovieThemeOptions));
}

// The setter's parameter types and the call's argument types are deduced separately, so a setter
// taking a const reference and one taking a plain value both fit. True means that the record was
// there to be set; the setter's own answer is not passed on.
template <class... Params, class... Args>
bool SetOption(bool (actions::AutomationMovieThemeOptions::*set)(Params...), Args const&... args)
{
    // The reference keeps the record alive during the call, even if the host closes its dialog
    // meanwhile.
    OptionsRef const options = MovieThemeOptions();
    if (!options)
        return false;
    ((*options).*set)(args...);
    return true;
}

}  // namespace

// Opens the instant-movies workspace, hands the clips to the workflow manager, leaves the location
// in the repository and then asks the window for its theme dialog. The dialog comes last because
// the clips and the location have to be in place by then. A refused command still yields a result
// object with a false status, not an empty pointer.
ObjectPtr SequenceObject::InvokeInstantMovie(std::vector<ObjectPtr> const& clips, kelcore::UTF16String const& location)
{
    // The message read at the end is then not one left by an earlier operation.
    ResetAutomationResult();
    kelcore::messaging::BroadcastMessage(QPV::kStation_Workspace, TVN::AutomationSetTargetWorkspaceManager());
    TVN::Commander* const target = TVN::Commander::GetTarget();
    bool status = false;
    if (target && target->PostCommand(TVN::Command(kOpenInstantMovieCommand))) {
        // Only master clips make a movie; anything else in the array is left out.
        NQL::AutoEdit::MasterClipList list;
        // The cast of an empty pointer gives null, so empty entries are left out too. Order and
        // duplicates are kept: master clip A, another object, A again gives A, A.
        for (ObjectPtr const& clip : clips)
            if (auto const* const masterClip = dynamic_cast<MasterClipObject const*>(clip.get()))
                list.push_back(masterClip->GetBaseObject());
        NQL::AutoEdit::IAutoEditWorkflowManagerRef const manager = NQL::AutoEdit::GetAutoEditWorkflowManager();
        if (!manager)
            throw kelcore::classref::NullInterfaceException();
        // The list is handed over even when it is empty, which replaces what this method would
        // otherwise leave from an earlier call.
        manager->SetClips(list);
        kelcore::classref::InterfaceRef<actions::PrimitiveData> const record(new actions::PrimitiveData);
        // The number and the flag are fixed values; the location string is the part that varies
        // between calls.
        record->SetInt(0);
        record->SetBool(false);
        record->SetString(location);
        // ApplyMovieTheme deletes this record and returns whether it was there.
        RepositoryOrThrow()->AddItem(actions::typeMovieThemeLocation, actions::AutomationDataRef(record.Get()));
        bool const accepted = PostToInstantMoviesWindow(kOpenThemeDialogCommand);
        // Both are needed: the window may take the command and the host still report a failure
        // while handling it.
        status = accepted && GetAutomationResult().ok;
    }
    // The member gets a new object at every call that reaches this point, so a result is not
    // changed by a later call.
    mInstantMovieResult.reset(new ResultObject(status, GetAutomationResult().message));
    return mInstantMovieResult;
}

// Like the other setters here, this works while the options record exists, after
// InvokeInstantMovie has opened the dialog and before ApplyMovieTheme deletes the record. Outside
// that span it returns false and changes nothing.
bool SequenceObject::SetMovieThemeOpeningTitle(kelcore::UTF16String const& title)
{
    return SetOption(&actions::AutomationMovieThemeOptions::SetMovieThemeOpeningTitle, title);
}

bool SequenceObject::SetMovieThemeClosingTitle(kelcore::UTF16String const& title)
{
    return SetOption(&actions::AutomationMovieThemeOptions::SetMovieThemeClosingTitle, title);
}

bool SequenceObject::SetMovieThemeAutoOptions(bool first, bool second)
{
    return SetOption(&actions::AutomationMovieThemeOptions::SetMovieThemeAutoOptions, first, second);
}

bool SequenceObject::SetMovieThemeApplyTo(bool wholeMovie)
{
    return SetOption(&actions::AutomationMovieThemeOptions::SetMovieThemeApplyTo, wholeMovie);
}

bool SequenceObject::SetMovieThemeMusicOptions(
    unsigned int track, bool flag, unsigned int level, std::vector<kelcore::UTF16String> const& files)
{
    return SetOption(&actions::AutomationMovieThemeOptions::SetMovieThemeMusicOptions, track, flag, level, files);
}

bool SequenceObject::SetMovieThemeSpeedAndIntensity(unsigned int speed, unsigned int intensity)
{
    return SetOption(&actions::AutomationMovieThemeOptions::SetMovieThemeSpeedAndIntensity, speed, intensity);
}

// The check comes before the record is looked up, so a bad duration throws even when no dialog is
// open. A duration of 0 passes, while -1.0 throws.
bool SequenceObject::SetMovieThemeDurationOptions(unsigned int mode, double seconds)
{
    // A duration is a length the host can hold as a time: anything else ends the call as a bad
    // argument before the host's record sees it.
    if (TicksFromScriptSeconds(seconds) < kelmediatypes::kTime_Zero)
        throw TimeOutOfRangeException();
    // The ticks serve the check alone; the record receives the seconds as the script gave them.
    return SetOption(&actions::AutomationMovieThemeOptions::SetMovieThemeDurationOptions, mode, seconds);
}

bool SequenceObject::SetMovieThemeSequenceOrder(bool inOrder)
{
    return SetOption(&actions::AutomationMovieThemeOptions::SetMovieThemeSequenceOrder, inOrder);
}

// All five are bool, so the compiler won't notice two of them swapped; keep the order the same
// here and in the record's setter.
bool SequenceObject::SetMovieThemeContentPreference(bool a, bool b, bool c, bool d, bool e)
{
    return SetOption(&actions::AutomationMovieThemeOptions::SetMovieThemeContentPreference, a, b, c, d, e);
}

bool SequenceObject::SetMovieThemeRenderPreview(bool render)
{
    return SetOption(&actions::AutomationMovieThemeOptions::SetMovieThemeRenderPreview, render);
}

// Whether the window takes 1002 does not count: the records go and the project object is
// refreshed in any case.
bool SequenceObject::ApplyMovieTheme()
{
    // Posted before the deletions, so that the records still exist when the window takes the
    // command.
    PostToInstantMoviesWindow(kApplyThemeCommand);
    actions::AutomationDataRepositoryRef const repository = RepositoryOrThrow();
    // This deletion alone decides the return value: false means that no location record was
    // removed, as in a second call without a new InvokeInstantMovie.
    bool const removed = repository->DeleteItem(actions::typeMovieThemeLocation);
    repository->DeleteItem(actions::typeAutomationMovieThemeOptions);
    // Posted after both deletions, so a receiver that refreshes the project object no longer finds
    // the old records.
    kelcore::messaging::PostMessageToUIThread(LT::kStation_TestAutomation, LT::AutomationRefreshProjectObject(), false);
    return removed;
}

}  // namespace KVR::DOM
