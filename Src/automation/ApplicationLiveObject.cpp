/*
 * Lets scripts drive the host's project through a live object with two tables. The property table
 * tells the engine which names exist and which id each one has; the method table maps an id to the
 * function that runs it. A script call arrives in call with its id, is looked up in the method
 * table and runs inside RunMember, which turns a standard exception into an error code. The
 * functions unpack the arguments, use one public method of the object and store its answer as a
 * bool, except for quitting, which stores nothing.
 */
#include "ApplicationLiveObject.h"

#include "AutomationMembers.h"
#include "ScriptArguments.h"
#include "VlCore/Array.h"
#include "VlCore/Variant.h"
#include "kelui/UINodeManager.h"
#include "lt/Project.h"
#include "lt/ProjectFiles.h"
#include "mk/IProject.h"
#include "tvn/Commander.h"
#include "tvn/DocumentManager.h"

namespace VN {

// The row with the null name ends the table. A new method needs a row here and an entry in
// kMethods; with the row alone, calling it succeeds without doing anything.
VlCore::LivePropertyInfo const applicationProperties[] = {
    {"newProject", ApplicationLiveObject::kNewProject, kMethodRow, nullptr},
    {"openProject", ApplicationLiveObject::kOpenProject, kMethodRow, "bool"},
    {"quit", ApplicationLiveObject::kQuit, kMethodRow, "undefined"},
    {"close", ApplicationLiveObject::kClose, kMethodRow, nullptr},
    {"save", ApplicationLiveObject::kSave, kMethodRow, nullptr},
    {"isShowingModalDialog", ApplicationLiveObject::kIsShowingModalDialog, kMethodRow, "bool"},
    {"isDocumentOpen", ApplicationLiveObject::kIsDocumentOpen, kMethodRow, "bool"},
    {"isDocument", ApplicationLiveObject::kIsDocument, kMethodRow, "bool"},
    {"undo", ApplicationLiveObject::kUndo, kMethodRow, "bool"},
    {"redo", ApplicationLiveObject::kRedo, kMethodRow, "bool"},
    {"StartSyncEngine", ApplicationLiveObject::kStartSyncEngine, kMethodRow, "bool"},
    {nullptr, 0, 0, nullptr},
};

namespace {

// The document manager's save with the host's arguments for a plain save.
constexpr std::int32_t kSaveMode = 0;
constexpr std::int32_t kSaveFlags1 = 1;
constexpr std::int32_t kSaveFlags2 = 1;

using Run = void (*)(ApplicationLiveObject&, ScriptArguments const&, VlCore::Variant&);

struct Method {
    std::int32_t id;
    // Returns no code, so a method can report failure only through the bool it stores or by
    // throwing a standard exception.
    Run run;
    // The arguments as a script gives them, for the API reference.
    char const* arguments;
};

// "StartSyncEngine", and ids not listed, leave the result as the engine passed it.
Method const kMethods[] = {
    {ApplicationLiveObject::kNewProject,
        [](auto& app, auto const& arguments, auto& result) {
            result.setBool(app.NewDocument(arguments.Text(0), arguments.Text(1)));
        },
        "string name, string settings"},
    {ApplicationLiveObject::kOpenProject,
        [](auto& app, auto const& arguments, auto& result) { result.setBool(app.OpenDocument(arguments.Text(0))); },
        "string path"},
    {ApplicationLiveObject::kIsDocument,
        [](auto& app, auto const& arguments, auto& result) { result.setBool(app.IsDocument(arguments.Text(0))); },
        "string path"},
    {ApplicationLiveObject::kIsShowingModalDialog,
        [](auto& app, auto const&, auto& result) { result.setBool(app.IsShowingModalDialog()); }, "none"},
    {ApplicationLiveObject::kIsDocumentOpen,
        [](auto& app, auto const&, auto& result) { result.setBool(app.IsDocumentOpen()); }, "none"},
    {ApplicationLiveObject::kClose, [](auto& app, auto const&, auto& result) { result.setBool(app.CloseDocument()); },
        "none"},
    {ApplicationLiveObject::kSave, [](auto& app, auto const&, auto& result) { result.setBool(app.SaveDocument()); },
        "none"},
    {ApplicationLiveObject::kQuit, [](auto& app, auto const&, auto&) { app.Quit(); }, "none"},
    {ApplicationLiveObject::kUndo, [](auto& app, auto const&, auto& result) { result.setBool(app.Undo()); }, "none"},
    {ApplicationLiveObject::kRedo, [](auto& app, auto const&, auto& result) { result.setBool(app.Redo()); }, "none"},
};

// Searches by id, so the order of the table is free. Null means that nothing is to be run, which
// call treats as success and not as an error.
Run RunOf(std::int32_t id)
{
    for (Method const& method : kMethods)
        if (method.id == id)
            return method.run;
    return nullptr;
}

}  // namespace

char const* ApplicationLiveObject::ArgumentsOf(std::int32_t id)
{
    for (Method const& method : kMethods)
        if (method.id == id)
            return method.arguments;
    return nullptr;
}

// The manager is a member and so does not exist yet while the base is constructed; that is why its
// address is handed over in the body and not through the base's constructor.
ApplicationLiveObject::ApplicationLiveObject()
    : VlCore::LiveObject("Application", true), mPropertyManager(applicationProperties)
{
    setPropertyManager(&mPropertyManager);
}

// Protected in the class, so code outside it can neither delete the object directly nor create one
// on the stack.
ApplicationLiveObject::~ApplicationLiveObject() = default;

int ApplicationLiveObject::call(
    std::int32_t id, VlCore::Array const& arguments, VlCore::Variant& result, VlCore::Error* error)
{
    int code = kMemberSucceeded;
    if (Run const run = RunOf(id)) {
        // The arguments are wrapped and read inside the guarded lambda, so a standard exception
        // thrown while converting one becomes error 20 just like one from the host call. Other
        // exception types are not caught here.
        code = RunMember(result, [&] {
            run(*this, ScriptArguments(arguments), result);
            return kMemberSucceeded;
        });
    }
    // Success takes this way too: the engine gets whatever setError returns for the code.
    return setError(code, id, error, false);
}

bool ApplicationLiveObject::NewDocument(kelcore::UTF16String const& name, kelcore::UTF16String const& settings)
{
    TVN::DocumentManager* const manager = TVN::DocumentManager::Instance();
    // The null test comes first and short-circuits, so without a manager nothing is called and the
    // script reads false, the same answer as for a project that could not be made.
    return manager && manager->NewProject(name, settings);
}

bool ApplicationLiveObject::OpenDocument(kelcore::UTF16String const& path)
{
    TVN::DocumentManager* const manager = TVN::DocumentManager::Instance();
    return manager && manager->OpenProject(path);
}

// Judges the path alone: no document manager is needed and no project has to be open.
bool ApplicationLiveObject::IsDocument(kelcore::UTF16String const& path) const
{
    return LT::IsKorvenaProjectFile(path);
}

bool ApplicationLiveObject::IsDocumentOpen() const
{
    TVN::DocumentManager const* const manager = TVN::DocumentManager::Instance();
    return manager && manager->IsProjectOpen();
}

bool ApplicationLiveObject::IsShowingModalDialog() const
{
    kelui::ui::UI_NodeManager const* const nodes = kelui::ui::UI_NodeManager::Get(false);
    return nodes && nodes->HasModalWindow();
}

bool ApplicationLiveObject::SaveDocument()
{
    TVN::DocumentManager* const manager = TVN::DocumentManager::Instance();
    return manager && manager->Save(kSaveMode, kSaveFlags1, kSaveFlags2);
}

bool ApplicationLiveObject::CloseDocument()
{
    TVN::DocumentManager* const manager = TVN::DocumentManager::Instance();
    return manager && manager->CloseProject();
}

// The member id kQuit doubles as the command's code, so changing that id in the header would also
// change which command is posted.
void ApplicationLiveObject::Quit()
{
    // The host quits in its own time; whether the target took the command tells the script nothing.
    if (TVN::Commander* const target = TVN::Commander::GetTarget())
        target->PostCommand(TVN::Command(kQuit));
}

bool ApplicationLiveObject::Undo()
{
    MK::IProjectRef const project = LT::GetProject();
    if (!project)
        return false;
    // True tells the script only that a project was there and the host was asked, not that a step
    // was really undone. Redo answers in the same way.
    LT::Undo(project);
    return true;
}

bool ApplicationLiveObject::Redo()
{
    MK::IProjectRef const project = LT::GetProject();
    if (!project)
        return false;
    LT::Redo(project);
    return true;
}

}  // namespace VN
