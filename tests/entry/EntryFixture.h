#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "KODScriptFramework.h"
#include "ScriptEnv.h"
#include "VlCore.h"
#include "VlScript.h"
#include "base/HostLog.h"
#include "kelcore/debug/Contract.h"

namespace entrytest {

// A folder of its own for files a test writes; removed with the fixture.
class TempFolder {
public:
    TempFolder()
    {
        char const* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/entry.XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()))
            mPath = buffer.data();
    }
    ~TempFolder()
    {
        if (!mPath.empty())
            std::system(("rm -rf '" + mPath + "'").c_str());
    }

    std::string const& Path() const { return mPath; }

    // Writes the bytes (NULs included) to a file of the folder; returns its path.
    std::string Write(std::string const& name, std::string const& bytes) const
    {
        std::string const path = mPath + "/" + name;
        if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        return path;
    }

private:
    std::string mPath;
};

// The host's state after VN::Initialize as far as this layer needs it: the scripting libraries
// running and an engine named "main". The object model and its environment are ended first at
// tear-down, as the entry layer's shut-down does.
class EntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::HostLog::Instance().Clear();
        kelcore::debug::ClearContractViolations();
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
    }

    // The value's text form, or "ERROR <code>" when the script fails (the error is cleared).
    std::string Eval(std::string const& text)
    {
        VlCore::Variant result;
        int const code = engine->evaluate(VlCore::String(text), &result, VlScript::kEvalResult);
        if (code != 0) {
            engine->clearError();
            return "ERROR " + std::to_string(code);
        }
        return result.toString().encode();
    }

    std::vector<host::HostLog::Entry> MessageBoxes() const
    {
        return host::HostLog::Instance().EntriesOf("TVN::MessageBox");
    }

    VlScript::Engine* engine = nullptr;
    TempFolder folder;
};

}  // namespace entrytest
