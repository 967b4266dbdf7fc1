/*
 * Tests that a failed input contract is both recorded and thrown, and that errors carry the
 * expected text and fields. Violations collect in a list shared by the process, so the first test
 * empties it before and after its checks.
 */
#include <gtest/gtest.h>

#include "kelcore/config/Error.h"
#include "kelcore/debug/Contract.h"

namespace {

using namespace kelcore;

TEST(Contract, FailedInputContractIsRecordedThenThrown)
{
    debug::ClearContractViolations();
    // A condition that holds neither throws nor leaves a record.
    debug::CheckInputContract(true, "fine", "File.cpp", "void F()", 1);
    EXPECT_TRUE(debug::ContractViolations().empty());

    try {
        debug::CheckInputContract(false, "mScriptEngine != 0", "Src/ScriptManager", "kelcore::Result Run()", 244);
        // Reached only if the failed check returns normally, which would otherwise let the test
        // pass unnoticed.
        FAIL() << "no exception";
    } catch (config::kel_exception const& error) {
        EXPECT_STREQ(error.what(), "An input contract violation has occurred!");
        EXPECT_EQ(error.GetLevel(), 0);
        EXPECT_EQ(error.GetKey(), debug::kInputContractViolationKey);
        EXPECT_EQ(error.GetNumber1(), 105);
        EXPECT_EQ(error.GetNumber2(), 25);
        EXPECT_TRUE(error.GetFlag());
        // Four replacements are expected, each of them empty.
        EXPECT_EQ(error.GetReplacements(), std::vector<UTF16String>(4));
    }
    auto const violations = debug::ContractViolations();
    ASSERT_EQ(violations.size(), 1u);
    EXPECT_EQ(violations[0].condition, "mScriptEngine != 0");
    EXPECT_EQ(violations[0].file, "Src/ScriptManager");
    EXPECT_EQ(violations[0].function, "kelcore::Result Run()");
    EXPECT_EQ(violations[0].line, 244);
    debug::ClearContractViolations();
    EXPECT_TRUE(debug::ContractViolations().empty());
}

TEST(Contract, ErrorTextTakesReplacementsAndPlainErrorsHaveEmptyFields)
{
    try {
        config::ThrowError(2, "$$$/x/Missing=File %1 is missing", 1, 2, false, u"a.js");
    } catch (config::kel_exception const& error) {
        // The key up to the equals sign is dropped and %1 takes the first replacement, a.js.
        EXPECT_STREQ(error.what(), "File a.js is missing");
    }
    config::kel_exception const plain("SerializeableTypeMismatch");
    EXPECT_STREQ(plain.what(), "SerializeableTypeMismatch");
    EXPECT_TRUE(plain.GetKey().empty());
    EXPECT_TRUE(plain.GetReplacements().empty());
}

}  // namespace
