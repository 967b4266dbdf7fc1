#pragma once
#include <gtest/gtest.h>
#include "VlCore.h"
#include "VlScript.h"

// One running scripting core and one engine per test.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VlCore::InitTerm::init());
        ASSERT_TRUE(VlScript::InitTerm::init());
        engine = VlScript::Engine::createEngine(0x10000);
        ASSERT_NE(engine, nullptr);
        engine->setName(VlCore::String("main"));
    }
    void TearDown() override
    {
        VlScript::InitTerm::exit();
        VlCore::InitTerm::exit();
    }

    // Evaluates and returns the result's text, or "ERROR <code>: <text>" on failure.
    std::string eval(char const* text)
    {
        VlCore::Variant result;
        int code = engine->evaluate(VlCore::String(text), &result, VlScript::kEvalResult);
        if (code != 0) {
            std::string out = "ERROR " + std::to_string(code) + ": " + engine->getLastError().getText().encode();
            engine->clearError();
            return out;
        }
        return result.toString().encode();
    }

    VlScript::Engine* engine = nullptr;
};
