/*
 * Sets the object model up in two stages and takes it down in reverse. The constructor brings up
 * the automation data repository and fills it with one record per key; Initialize then starts the
 * script environment and registers the root object with its engine. Terminate undoes only the
 * second stage, so the records outlast it until the destructor deletes them and ends the
 * repository.
 */
#include "Initializer.h"

#include <boost/intrusive_ptr.hpp>

#include "DOM/project/AppObject.h"
#include "ScriptEnv.h"
#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/debug/Contract.h"
#include "lt/ScriptActions/AutomationDataRepository.h"
#include "lt/ScriptActions/ItemsList.h"
#include "lt/ScriptActions/TypeKeys.h"
#include "lt/ScriptActions/ViewStationMap.h"

namespace KVR {
namespace {

namespace actions = LT::ScriptActions;

// The long-lived records, in the order they are stored and deleted.
kelcore::UTF16Char const* const kRecordKeys[] = {actions::typeDVDTemplatesList, actions::typeClipArtsList,
    actions::typeViewStationMap, actions::typeVSTemplatesList};

// The view station map has a record type of its own; the other keys share ItemsList, each with a
// separate new object.
actions::AutomationDataRef NewRecordFor(kelcore::UTF16String const& key)
{
    if (key == actions::typeViewStationMap)
        return actions::AutomationDataRef(new actions::ViewStationMap);
    return actions::AutomationDataRef(new actions::ItemsList);
}

}  // namespace

Initializer::Initializer() : mInitialized(false), mEnvironmentStarted(false)
{
    actions::InitializeAutomationDataRepository();
    actions::AutomationDataRepositoryRef const repository = actions::GetAutomationDataRepository();
    for (kelcore::UTF16Char const* key : kRecordKeys)
        repository->AddItem(key, NewRecordFor(key));
}

Initializer::~Initializer()
{
    if (mInitialized) {
        // Reported, not thrown: a destructor must not throw, and the object model still has to go.
        kelcore::debug::BreakAfterContractDialog(
            "!mInitialized", "Src/KOD/Initializer", "virtual KVR::Initializer::~Initializer()", 70);
        Terminate();
    }
    // The repository reference may be null here, and the deletions are then skipped.
    if (actions::AutomationDataRepositoryRef const repository = actions::GetAutomationDataRepository()) {
        for (kelcore::UTF16Char const* key : kRecordKeys)
            repository->DeleteItem(key);
    }
    actions::TerminateAutomationDataRepository();
}

void Initializer::Initialize()
{
    if (mInitialized)
        return;
    // Set before the environment starts, so that Terminate still ends it when a later step here
    // throws; mInitialized waits until the root is registered.
    mEnvironmentStarted = true;
    Engine::ScriptEnv::Initialize();
    boost::intrusive_ptr<DOM::AppObject> const root(new DOM::AppObject);
    Engine::ScriptEnv::Get().GetScriptEngine()->RegisterScriptObject(u"kod", root);
    mInitialized = true;
}

void Initializer::Terminate()
{
    if (!mEnvironmentStarted)
        return;
    Engine::ScriptEnv::Terminate();
    mEnvironmentStarted = false;
    mInitialized = false;
}

}  // namespace KVR
