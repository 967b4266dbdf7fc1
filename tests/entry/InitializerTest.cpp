/*
 * Follows the initialiser through its life. Constructing it stores the records in the automation
 * repository, Initialize puts kod into the script engine, Terminate takes kod out, and the release
 * of the last reference deletes the records. Terminate has to come before that release, or a
 * contract violation is reported. The last test goes through the same cycle by the entry layer's
 * start and terminate functions. Results are seen through the host log, evaluated scripts and the
 * repository.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DOM/project/AppObject.h"
#include "EntryFixture.h"
#include "Initializer.h"
#include "KODScriptFramework.h"
#include "ScriptEnv.h"
#include "ScriptObjectImpl.h"
#include "kelcore/classref/Unknown.h"
#include "lt/ScriptActions/AutomationDataRepository.h"
#include "lt/ScriptActions/ItemsList.h"
#include "lt/ScriptActions/TypeKeys.h"
#include "lt/ScriptActions/ViewStationMap.h"

namespace entrytest {
namespace {

namespace actions = LT::ScriptActions;
using kelcore::UTF16String;
using kelcore::classref::QueryInterfaceRef;
using KVR::Engine::ScriptEnv;

// The order counts: the logged additions and deletions are both compared with this list as a
// sequence.
std::vector<std::string> const kListKeys = {"DVDTemplatesList", "ClipArtsList", "ViewStationMap", "VSTemplateList"};

// Gives the first argument of each logged call of that name, in log order. An entry without
// arguments makes at(0) throw, which fails the test.
std::vector<std::string> KeysOf(char const* call)
{
    std::vector<std::string> keys;
    for (host::HostLog::Entry const& entry : host::HostLog::Instance().EntriesOf(call))
        keys.push_back(entry.args.at(0));
    return keys;
}

// Looks the root up in the engine without running a script. The result is a counted reference, so
// a caller that keeps it adds one to the object's count.
boost::intrusive_ptr<KVR::Engine::ScriptObject> Kod()
{
    return ScriptEnv::Get().GetScriptEngine()->GetScriptObject(u"kod");
}

class InitializerTest : public EntryTest {};

TEST_F(InitializerTest, TheRecordsAreStoredWhileTheInitialiserLivesAndGoWithIt)
{
    boost::intrusive_ptr<KVR::Initializer> initializer(new KVR::Initializer);
    EXPECT_EQ(KeysOf("LT::ScriptActions::AutomationDataRepository::AddItem"), kListKeys);
    actions::AutomationDataRepositoryRef const repository = actions::GetAutomationDataRepository();
    ASSERT_TRUE(repository);
    for (UTF16String key : {actions::typeDVDTemplatesList, actions::typeClipArtsList, actions::typeVSTemplatesList}) {
        // The query gives null for a record of another type, which the check on the view station
        // map relies on further down.
        auto const list = QueryInterfaceRef<actions::ItemsList>(repository->GetItem(key));
        ASSERT_TRUE(list);
        EXPECT_TRUE(list->GetItems().empty());
    }
    EXPECT_TRUE(QueryInterfaceRef<actions::ViewStationMap>(repository->GetItem(actions::typeViewStationMap)));
    EXPECT_FALSE(QueryInterfaceRef<actions::ItemsList>(repository->GetItem(actions::typeViewStationMap)));

    initializer->Initialize();
    // Without this call the release below would report a violation, and the final check of the
    // test would fail.
    initializer->Terminate();
    initializer.reset();
    EXPECT_EQ(KeysOf("LT::ScriptActions::AutomationDataRepository::DeleteItem"), kListKeys);
    // The local reference keeps the repository alive after the getter has begun to answer null, so
    // its items can still be looked up. The keys are ASCII, so widening them byte by byte is
    // enough.
    for (std::string const& key : kListKeys)
        EXPECT_FALSE(repository->GetItem(kelcore::UTF16String(key.begin(), key.end()))) << key;
    EXPECT_FALSE(actions::GetAutomationDataRepository());
    EXPECT_TRUE(kelcore::debug::ContractViolations().empty());
}

TEST_F(InitializerTest, KodIsTheRootObjectOnlyBetweenInitializeAndTerminate)
{
    boost::intrusive_ptr<KVR::Initializer> initializer(new KVR::Initializer);
    // In a script, typeof of an unknown name gives "undefined" and raises no error, so this works
    // before kod exists.
    EXPECT_EQ(Eval("typeof kod"), "undefined");
    initializer->Initialize();
    {
        // The block ends before Terminate, so this reference is gone by the time the root is shut
        // down.
        auto const root = Kod();
        ASSERT_TRUE(root);
        EXPECT_NE(dynamic_cast<KVR::DOM::AppObject*>(root.get()), nullptr);
        EXPECT_EQ(root->GetRefCount(), 2u);  // here and in the global component only
        EXPECT_EQ(Eval("typeof kod"), "object");
        EXPECT_EQ(Eval("var heldRoot = kod; kod === heldRoot"), "true");

        initializer->Initialize();  // a second call changes nothing
        EXPECT_EQ(Kod(), root);
    }

    initializer->Terminate();
    EXPECT_EQ(Eval("typeof kod"), "undefined");
    // The root went with the environment; a script still holding it holds an invalidated object.
    EXPECT_EQ(Eval("heldRoot.anything"), "ERROR 40");
}

TEST_F(InitializerTest, TerminateBeforeInitializeLeavesAnEnvironmentMadeElsewhere)
{
    boost::intrusive_ptr<KVR::Initializer> initializer(new KVR::Initializer);
    boost::intrusive_ptr<KVR::DOM::AppObject> const other(new KVR::DOM::AppObject);
    ScriptEnv::Get().GetScriptEngine()->RegisterScriptObject(u"other", other);
    // Initialize was never called, so there is nothing of its own to take down. Had it torn down
    // the shared environment, "other" would be undefined below.
    initializer->Terminate();
    EXPECT_EQ(Eval("typeof other"), "object");
}

TEST_F(InitializerTest, AnInitialiserReleasedWithoutTerminateIsReportedAndStillShutsDown)
{
    boost::intrusive_ptr<KVR::Initializer> initializer(new KVR::Initializer);
    initializer->Initialize();
    // Dropping the last reference runs the destructor. The broken contract is recorded there and
    // does not throw, and the shutdown is still carried out, as the last two checks show.
    EXPECT_NO_THROW(initializer.reset());
    std::vector<kelcore::debug::ContractViolation> const violations = kelcore::debug::ContractViolations();
    ASSERT_EQ(violations.size(), 1u);
    EXPECT_EQ(violations[0].condition, "!mInitialized");
    EXPECT_EQ(violations[0].file, "Src/KOD/Initializer");
    EXPECT_EQ(violations[0].function, "virtual KVR::Initializer::~Initializer()");
    EXPECT_EQ(violations[0].line, 70);
    EXPECT_EQ(Eval("typeof kod"), "undefined");
    EXPECT_FALSE(actions::GetAutomationDataRepository());
}

TEST_F(InitializerTest, TheEntryLayersObjectModelStartsOncePerStartUp)
{
    VN::StartKODScriptFramework();
    // This reference is held across the shutdown, so the old root's address cannot be reused and
    // the later inequality proves that a new object was made.
    auto const root = Kod();
    ASSERT_TRUE(root);
    VN::StartKODScriptFramework();
    EXPECT_EQ(Kod(), root);
    // Four additions are one set of records; a second start that did its work again would give
    // eight.
    EXPECT_EQ(KeysOf("LT::ScriptActions::AutomationDataRepository::AddItem").size(), 4u);

    VN::TerminateKODScriptFramework();
    EXPECT_FALSE(VN::IsKODScriptFrameworkStarted());
    EXPECT_EQ(Eval("typeof kod"), "undefined");
    EXPECT_FALSE(actions::GetAutomationDataRepository());
    EXPECT_TRUE(kelcore::debug::ContractViolations().empty());
    // Stopping what is already stopped is allowed and does not prevent the next start.
    VN::TerminateKODScriptFramework();

    // A later start-up begins again.
    VN::StartKODScriptFramework();
    EXPECT_EQ(Eval("typeof kod"), "object");
    EXPECT_NE(Kod(), root);
    EXPECT_TRUE(actions::GetAutomationDataRepository());
}

}  // namespace
}  // namespace entrytest
