/*
 * Checks which script files the loaders find on disk, the order in which they load them and the
 * codes they return. Each test writes small scripts into a test folder to which two environment
 * variables direct the loaders. Scripts loaded into the engine push their names onto the global
 * array order, which then shows what ran and when. Loads into a ScriptContainer are checked by its
 * count instead.
 */
#include <filesystem>
#include <fstream>

#include "ScriptClassFixture.h"
#include "VlScript/ScriptContainer.h"

namespace {

using VlObjects::TressilTalkLiveObject;

class StartupScriptTest : public ScriptClassTest {
protected:
    void SetUp() override
    {
        ScriptClassTest::SetUp();
        // The last argument 1 replaces a value the test process may have inherited, so the real
        // folders of the user are not searched.
        setenv("VN_USER_APP_SUPPORT_FOLDER", (folder + "/support").c_str(), 1);
        setenv("VN_COMMON_FILES_FOLDER", (folder + "/common").c_str(), 1);
        startup = folder + "/support/Quenfor/Startup Scripts QX/";
        common = folder + "/common/Quenfor/Startup Scripts QX/";
        // The scripts push onto this array, so it must exist before the first one runs.
        eval("var order = []");
    }
    void TearDown() override
    {
        unsetenv("VN_USER_APP_SUPPORT_FOLDER");
        unsetenv("VN_COMMON_FILES_FOLDER");
        ScriptClassTest::TearDown();
    }

    // Writes a script that records its name in the global order.
    static void script(std::string const& path, std::string const& text = std::string())
    {
        // Creates the missing folders up to the last slash, so a test need not prepare them.
        std::filesystem::create_directories(path.substr(0, path.rfind('/')));
        // The default text names the last folder and the file: the inner rfind finds the last
        // slash and the outer one the slash before it, so .../Library/a.vlx writes
        // order.push('Library/a.vlx'). The stream is a temporary, so the file is closed and
        // complete when the statement ends.
        std::ofstream(path) << (text.empty()
                ? "order.push('" + path.substr(path.rfind('/', path.rfind('/') - 1) + 1) + "');"
                : text);
    }

    std::string startup, common;
};

}  // namespace

TEST_F(StartupScriptTest, LibraryFirstThenSubfoldersWithoutHiddenOrDuplicateFiles)
{
    script(startup + "Library/a.vlx");
    script(startup + "Library/.hidden.vlx");
    // The extension is matched with its case, so this file is left out just like notes.txt.
    script(startup + "Library/upper.VLX");
    script(startup + "Library/notes.txt");
    script(startup + "Other/a.vlx");  // same name as in Library: left out
    script(startup + "Other/c.vlxbin");
    script(startup + "Zed/e.vlx");
    script(startup + ".secret/s.vlx");
    script(startup + "top.vlx");  // directly in the startup folder: not loaded
    EXPECT_EQ(TressilTalkLiveObject::loadStartupScripts(VlCore::String("tester-1.0"), engine, nullptr, nullptr), 0);
    EXPECT_EQ(eval("order.join()"), "Library/a.vlx,Other/c.vlxbin,Zed/e.vlx");
}

TEST_F(StartupScriptTest, FailingCompileStopsAndKeepsWhatCameBefore)
{
    script(startup + "Library/a.vlx");
    // A syntax error, so compiling fails with code 25. The script a.vlx before it stays in the
    // container and Other/c.vlx is not reached, which makes the count 1.
    script(startup + "Library/b.vlx", "order.push(;");
    script(startup + "Other/c.vlx");
    VlScript::ScriptContainer container(true);
    EXPECT_EQ(TressilTalkLiveObject::loadStartupScripts(VlCore::String("tester-1.0"), container, nullptr, nullptr), 25);
    EXPECT_EQ(container.count(), 1u);
    // Without any startup folder nothing is loaded and nothing fails.
    unsetenv("VN_USER_APP_SUPPORT_FOLDER");
    // Points to a folder that was not created; the loader treats that as nothing to do and returns
    // 0.
    setenv("VN_USER_APP_SUPPORT_FOLDER", (folder + "/nowhere").c_str(), 1);
    EXPECT_EQ(TressilTalkLiveObject::loadStartupScripts(VlCore::String("tester-1.0"), engine, nullptr, nullptr), 0);
}

TEST_F(StartupScriptTest, ApplicationScriptsByName)
{
    script(common + "peer.vlxbin", "order.push('peer compiled')");
    script(common + "both.vlx", "order.push('both text')");
    script(common + "both.vlxbin", "order.push('both compiled')");
    // Array elements are evaluated from left to right, so order is read after the four loads. A
    // missing script still gives 0, a name with a path in it is refused with 20, and the .vlx file
    // wins over the .vlxbin of the same name.
    EXPECT_EQ(eval("[TressilTalk.loadAppScript('peer'), TressilTalk.loadAppScript('both'),"
                   " TressilTalk.loadAppScript('missing'), TressilTalk.loadAppScript('../Quenfor/x'), "
                   "order.join()].join('|')"),
        "0|0|0|20|peer compiled,both text");
    VlCore::FileSpec given(VlCore::String((common + "peer.vlxbin").c_str()));
    VlScript::ScriptContainer container(true);
    // A result of 0 does not prove that a script was added: with this file passed in, the
    // container still counts none.
    EXPECT_EQ(TressilTalkLiveObject::loadAppScript(VlCore::String("peer"), container, &given, nullptr), 0);
    EXPECT_EQ(container.count(), 0u);
}
