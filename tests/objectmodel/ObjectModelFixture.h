#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "KODScriptFramework.h"
#include "ScriptEngine.h"
#include "ScriptEnv.h"
#include "ScriptObject.h"
#include "ScriptObjectImpl.h"
#include "VlCore.h"
#include "VlScript.h"
#include "app/SimulatedHost.h"
#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "model/HostModel.h"
#include "model/MediaTypes.h"
#include "mk/ISequence.h"
#include "mk/ITrack.h"
#include "mk/views/Views.h"

namespace objectmodeltest {

using ObjectPtr = boost::intrusive_ptr<KVR::Engine::ScriptObject>;
using host::model::EntryId;
using host::model::HostModel;

// The text of a fixture file of tests/objectmodel/fixtures.
inline std::string FixtureText(std::string const& name)
{
    std::ifstream file(std::string(OBJECTMODEL_FIXTURES) + "/" + name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The simulated host with a project of a fixture, the scripting libraries with the engine
// "main", and the objects under test published as script globals through the engine
// environment (kod has no project to reach them from yet).
class ObjectModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::SimulatedHost::Start();
        host::HostLog::Instance().Clear();
        ASSERT_TRUE(VlCore::InitTerm::init());
        ASSERT_TRUE(VlScript::InitTerm::init());
        engine = VlScript::Engine::createEngine(0x10000);
        ASSERT_NE(engine, nullptr);
        engine->setName(VlCore::String("main"));
    }

    void TearDown() override
    {
        VN::TerminateKODScriptFramework();
        KVR::Engine::ScriptEnv::Terminate();
        VlScript::InitTerm::exit();
        VlCore::InitTerm::exit();
        host::SimulatedHost::Stop();
    }

    void Open(std::string const& fixture) { host::SimulatedHost::OpenProjectText(FixtureText(fixture)); }

    static host::model::ProjectState const& State() { return *HostModel::Instance().Project(); }
    static host::model::Sequence const& FirstSequence()
    {
        return State().sequences.at(State().project.sequences.at(0));
    }
    static EntryId TrackEntry(host::model::MediaKind media, std::size_t index)
    {
        return FirstSequence().TracksOf(media).at(index);
    }
    static host::model::Track const& Track(host::model::MediaKind media, std::size_t index)
    {
        return State().tracks.at(TrackEntry(media, index));
    }
    static EntryId ItemEntry(host::model::MediaKind media, std::size_t track, std::size_t item)
    {
        return Track(media, track).items.at(item);
    }

    void Publish(std::string const& name, ObjectPtr const& object)
    {
        KVR::Engine::ScriptEnv::Get().GetScriptEngine()->RegisterScriptObject(kelcore::utility::UTF8to16(name), object);
    }

    // The value's text form, or "ERROR <code>: <text>" when the script fails (the error is cleared).
    std::string Eval(std::string const& text)
    {
        VlCore::Variant result;
        int const code = engine->evaluate(VlCore::String(text), &result, VlScript::kEvalResult);
        if (code != 0) {
            std::string out = "ERROR " + std::to_string(code) + ": " + engine->getLastError().getText().encode();
            engine->clearError();
            return out;
        }
        return result.toString().encode();
    }

    // The member names of an object, in id order from the first id ("aaab") on, up to the first id
    // that has no member.
    static std::vector<std::string> MembersInIdOrder(KVR::Engine::ScriptObject const& object)
    {
        std::vector<std::string> names;
        KVR::Engine::ScriptItemMap const& map = object.GetLiveObj()->GetItemMap();
        for (std::uint32_t id = KVR::Engine::ScriptItemMap::kIdsStartAfter + 1;; ++id) {
            KVR::Engine::ScriptItem const* const item = map.ItemFor(static_cast<int>(id));
            if (!item)
                break;
            names.push_back(kelcore::utility::UTF16toStdString(item->Name()));
        }
        return names;
    }

    static constexpr char const* kBadArguments = "ERROR 20: Bad argument list";
    static constexpr char const* kInvalidObject = "ERROR 40: Object is invalid";

    VlScript::Engine* engine = nullptr;
};

}  // namespace objectmodeltest
