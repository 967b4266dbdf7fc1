/*
 * Gives each test a fresh scripting engine and a way to put native objects into its global scope.
 * TestGlobals is a component on the engine's global object: Publish maps a name to an id and the
 * id to a stored reference, and get answers a script's read by that id. KodTest builds both in
 * SetUp and shuts the libraries down in TearDown. A derived SetUp must call the base one before it
 * publishes anything.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ScriptObject.h"
#include "ScriptObjectImpl.h"
#include "VlCore.h"
#include "VlScript.h"

namespace kodtest {

// Supplies named live objects as script globals.
class TestGlobals : public VlCore::LiveComponent {
public:
    TestGlobals() { setPropertyManager(&mProperties); }

    // Holds a reference to the live object; publishing a name again replaces its object.
    void Publish(std::string const& name, VlCore::LiveObject* object)
    {
        auto const known = mIds.find(name);
        // Names are never removed, so the map's size plus one is a free id, starting at 1. A known
        // name keeps its id and its registered property.
        std::int32_t const id = known != mIds.end() ? known->second : std::int32_t(mIds.size() + 1);
        if (known == mIds.end()) {
            mIds[name] = id;
            mProperties.registerProperty(name.c_str(), id, VlCore::kLiveReadOnly);
        }
        mObjects[id].setLiveObject(object);
    }

    int get(VlCore::LiveObject const& global, std::int32_t id, VlCore::Variant& result, VlCore::Error* error) override
    {
        auto const it = mObjects.find(id);
        if (it == mObjects.end())
            return VlCore::LiveComponent::get(global, id, result, error);
        result = it->second;
        return setError(0, id, error);
    }

private:
    VlCore::LivePropertyManager mProperties;
    std::map<std::string, std::int32_t> mIds;
    std::map<std::int32_t, VlCore::Variant> mObjects;
};

// A live object of the scripting core that is no KOD object (like the automation objects).
class ForeignLiveObject : public VlCore::LiveObject {
public:
    ForeignLiveObject() : VlCore::LiveObject("Application") {}
};

// One scripting core, one engine named "main" and a globals component per test.
class KodTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VlCore::InitTerm::init());
        ASSERT_TRUE(VlScript::InitTerm::init());
        engine = VlScript::Engine::createEngine(0x10000);
        ASSERT_NE(engine, nullptr);
        engine->setName(VlCore::String("main"));
        globals = new TestGlobals;
        engine->getLiveAPI()->getGlobal()->addComponent(globals);
        // The global object holds the component now, so the creation reference can go. The plain
        // globals pointer stays usable until TearDown.
        globals->release();
    }
    void TearDown() override
    {
        // Shuts down in the reverse order of SetUp, the scripting library before the core.
        VlScript::InitTerm::exit();
        VlCore::InitTerm::exit();
    }

    void Publish(std::string const& name, KVR::Engine::ScriptObject* object)
    {
        globals->Publish(name, object->GetLiveObj());
    }
    void Publish(std::string const& name, VlCore::LiveObject* object) { globals->Publish(name, object); }

    // The result's text, or "ERROR <code>: <text>" when the script fails.
    std::string Eval(std::string const& text)
    {
        VlCore::Variant result;
        int const code = engine->evaluate(VlCore::String(text), &result, VlScript::kEvalResult);
        if (code != 0) {
            // The text has to be read before clearError drops it; clearing lets the same test go
            // on evaluating.
            std::string out = "ERROR " + std::to_string(code) + ": " + engine->getLastError().getText().encode();
            engine->clearError();
            return out;
        }
        return result.toString().encode();
    }

    double EvalNumber(std::string const& text)
    {
        VlCore::Variant result;
        // ASSERT macros need a function that returns void, so a failure is only recorded here and
        // a number is still returned.
        EXPECT_EQ(engine->evaluate(VlCore::String(text), &result, VlScript::kEvalResult), 0) << text;
        EXPECT_EQ(result.getType(), VlCore::Variant::kNumber) << text;
        return result.getDouble();
    }

    static constexpr char const* kBadArguments = "ERROR 20: Bad argument list";
    static constexpr char const* kNoSuchMember = "ERROR 56: No such element";
    static constexpr char const* kInvalidObject = "ERROR 40: Object is invalid";

    VlScript::Engine* engine = nullptr;
    TestGlobals* globals = nullptr;
};

}  // namespace kodtest
