/*
 * Checks where SharedLib looks for bundles and which forms of path it accepts. The test bundles
 * export the same function with different answers, so the number from answerOf tells which copy
 * was loaded: for vnbothbundle, 3 is the one in the frameworks folder and 4 the one beside the
 * program. Negative numbers stand for failures.
 */
#include "TressilTalkSharedLib.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

using TressilTalkUtils::SharedLib;

namespace {

// The answer of the test bundle at that path, -1 when it does not load.
int answerOf(SharedLib::Handle handle)
{
    if (handle == nullptr)
        return -1;
    auto answer = reinterpret_cast<int (*)()>(SharedLib::getFunctionPtr(handle, "vnTestBundleAnswer"));
    // -2 keeps a bundle without the function apart from one that did not load. The call must come
    // before the unload, after which the pointer is no longer valid.
    const int result = answer != nullptr ? answer() : -2;
    SharedLib::unloadXRDLibrary(handle);
    return result;
}

// Cuts the program's name from its path, so "/b/tests" gives "/b". If the link cannot be read, the
// result is empty.
std::string programFolder()
{
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
    const std::string program(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    return program.substr(0, program.rfind('/'));
}

TEST(SharedLibTest, RelativeNamesAreFoundInTheFrameworksFolderThenBesideTheProgram)
{
    struct Case {
        const char* name;
        int answer;
    };
    const Case cases[] = {
        {"vnframeworkbundle.framework", 1},
        {"vnbesidebundle.framework", 2},
        {"vnbothbundle.framework", 3},
        {"no-such-bundle.framework", -1},
        {"libc.so.6", -1},  // never looked up on the loader's search path
        {"", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.answer, answerOf(SharedLib::loadXRDLibraryUTF8(c.name)));
        // For these plain ASCII names both forms must find the same bundle.
        EXPECT_EQ(c.answer, answerOf(SharedLib::loadXRDLibrary(c.name)));
    }
    EXPECT_EQ(-1, answerOf(SharedLib::loadXRDLibrary(nullptr)));
}

TEST(SharedLibTest, AbsolutePathsNameTheBundleOrItsExecutable)
{
    const std::string beside = programFolder() + "/vnbothbundle.framework";
    EXPECT_EQ(4, answerOf(SharedLib::loadXRDLibraryUTF8(beside.c_str())));
    EXPECT_EQ(4, answerOf(SharedLib::loadXRDLibraryUTF8((beside + "/vnbothbundle").c_str())));
    EXPECT_EQ(-1, answerOf(SharedLib::loadXRDLibraryUTF8((programFolder() + "/missing.framework").c_str())));

    // Only the UTF-8 form takes bytes beyond ASCII.
    const std::string nonAscii = std::string(std::getenv("HOME")) + "/caf\xC3\xA9";
    // The link leads to the executable that has just loaded, so only the bytes of its path can
    // make the two forms differ.
    ASSERT_EQ(0, symlink((beside + "/vnbothbundle").c_str(), nonAscii.c_str()));
    EXPECT_EQ(4, answerOf(SharedLib::loadXRDLibraryUTF8(nonAscii.c_str())));
    EXPECT_EQ(-1, answerOf(SharedLib::loadXRDLibrary(nonAscii.c_str())));

    SharedLib::Handle handle = SharedLib::loadXRDLibraryUTF8(beside.c_str());
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(nullptr, SharedLib::getFunctionPtr(handle, "noSuchFunction"));
    SharedLib::unloadXRDLibrary(handle);
    // A null handle is accepted by both calls: the lookup gives null and the unload does nothing.
    EXPECT_EQ(nullptr, SharedLib::getFunctionPtr(nullptr, "vnTestBundleAnswer"));
    SharedLib::unloadXRDLibrary(nullptr);
}

}  // namespace
