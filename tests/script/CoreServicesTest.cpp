/*
 * Tests the services around the script engine: paths and folder walks, line reading, compiled
 * script containers, time limits, callbacks, notices and localization. The file tests build small
 * trees in a fresh temporary folder and compare the order of visits as text. The engine tests use
 * a fixture that sets up the core and one engine per test, so script globals do not carry over.
 * Listeners, callbacks and localizers are registered with shared objects, so the tests that add
 * them also take them out.
 */
#include "EngineFixture.h"
#include <sys/stat.h>
#include <chrono>
#include <cstdlib>
#include <fstream>

using namespace VlCore;
using VlScript::Engine;
using VlScript::ScriptContainer;

namespace {

std::string tempFolder()
{
    char const* tmp = std::getenv("TMPDIR");
    std::string base = std::string(tmp ? tmp : "/tmp") + "/vlcore.XXXXXX";
    // mkdtemp replaces the X characters in place, so base holds the real folder name afterwards.
    // An empty result means that no folder could be made.
    return mkdtemp(base.data()) ? base : std::string();
}

void writeFile(std::string const& path, std::string const& text)
{
    std::ofstream(path) << text;
}

class Collect : public FileFilter {
public:
    explicit Collect(char const* pattern = "*") : FileFilter(String(pattern)) {}
    int fileAction(FileSpec const& file) override
    {
        seen += "f:" + file.getName().encode() + " ";
        // A nonzero value ends the walk and becomes the result of iterate(); 9 is there to be
        // recognised.
        return file.getName().encode() == stopAt ? 9 : 0;
    }
    int folderAction(FileSpec const& folder) override
    {
        seen += "d:" + folder.getName().encode() + " ";
        return 0;
    }
    std::string seen;
    std::string stopAt;
};

}  // namespace

TEST(FileSpecTest, PathsFoldAndNameParts)
{
    // A ".." removes the part before it and doubled slashes count as one, so /a/b/../c//tool.vlx
    // becomes /a/c/tool.vlx. Climbing above the root stays at the root. A leading dot does not
    // begin an extension, and only the part after the last dot counts, so archive.tar.gz gives gz.
    struct Case {
        char const* path;
        char const* folded;
        char const* name;
        char const* extension;
    } const cases[] = {
        {"/a/b/../c//tool.vlx", "/a/c/tool.vlx", "tool.vlx", "vlx"},
        {"/x/./.hidden", "/x/.hidden", ".hidden", ""},
        {"/x/archive.tar.gz", "/x/archive.tar.gz", "archive.tar.gz", "gz"},
        {"/../..", "/", "", ""},
    };
    for (auto const& c : cases) {
        FileSpec where {String(c.path)};
        EXPECT_EQ(where.getPath().encode(), c.folded) << c.path;
        EXPECT_EQ(where.getName().encode(), c.name) << c.path;
        EXPECT_EQ(where.getExtension().encode(), c.extension) << c.path;
    }
    FileSpec moved {String("/app/bin/run")};
    // The path is taken as a folder, so the file name counts as a level: three steps up from
    // /app/bin/run reach the root.
    moved.changePath(String("../../../scripts"));
    EXPECT_EQ(moved.getPath().encode(), "/scripts");
}

TEST(FileSpecTest, AttributesAndFolderWalk)
{
    std::string root = tempFolder();
    ASSERT_FALSE(root.empty());
    mkdir((root + "/sub").c_str(), 0755);
    mkdir((root + "/sub/empty").c_str(), 0755);
    writeFile(root + "/b.vlx", "1");
    writeFile(root + "/.hidden.vlx", "1");
    writeFile(root + "/sub/a.txt", "1");
    writeFile(root + "/sub/z.vlx", "1");

    // A missing file has no attribute bits at all, which keeps it apart from an existing one.
    EXPECT_EQ(FileSpec(String(root + "/missing")).getAttributes(), 0u);
    EXPECT_TRUE(FileSpec(String(root + "/sub")).isFolder());
    EXPECT_NE(FileSpec(String(root + "/.hidden.vlx")).getAttributes() & FileSpec::kHidden, 0u);

    Collect flat;
    EXPECT_EQ(Folder::iterate(FileSpec(String(root)), flat), 0);
    // Files come before folders and hidden ones are included. Without the recursive flag, sub is
    // reported but not entered.
    EXPECT_EQ(flat.seen, "f:.hidden.vlx f:b.vlx d:sub ");

    // An empty subfolder does not end a recursive walk; the pattern picks the names reported.
    Collect deep("*.vlx");
    EXPECT_EQ(Folder::iterate(FileSpec(String(root)), deep, true), 0);
    // The name sub does not match the pattern and is not reported, yet the walk enters it and
    // finds z.vlx.
    EXPECT_EQ(deep.seen, "f:.hidden.vlx f:b.vlx f:z.vlx ");

    Collect stopping;
    stopping.stopAt = "b.vlx";
    EXPECT_EQ(Folder::iterate(FileSpec(String(root)), stopping, true), 9);
    EXPECT_EQ(Folder::iterate(FileSpec(String(root + "/missing")), stopping), Folder::kNotAFolder);
}

TEST(FileSpecTest, SpecialFoldersComeFromTheLayoutTable)
{
    setenv("VN_USER_DATA_FOLDER", "/tmp/userdata", 1);
    FileSpec where;
    EXPECT_EQ(FileUtils::getSpecialDir(kUserDataFolder, where), 0);
    EXPECT_EQ(where.getPath().encode(), "/tmp/userdata");
    // The environment belongs to the whole process, so the variable has to go before the fallback
    // below HOME can be seen.
    unsetenv("VN_USER_DATA_FOLDER");
    EXPECT_EQ(FileUtils::getSpecialDir(kUserDataFolder, where), 0);
    EXPECT_EQ(where.getPath().encode(), std::string(std::getenv("HOME")) + "/.local/share");
    EXPECT_EQ(FileUtils::getSpecialDir(99, where), 2);
}

TEST(FileTest, ReadsLinesWithoutLineEnds)
{
    std::string root = tempFolder();
    // Covers both kinds of line end, a two-byte letter, an empty line and a last line without an
    // end. The empty line must not stop the loop, and the last one must still be delivered.
    writeFile(root + "/lines.txt", "one\r\ntw\xc3\xb6\n\nlast");
    File file(FileSpec(String(root + "/lines.txt")));
    ASSERT_EQ(file.open("r"), 0);
    std::vector<std::u16string> lines;
    String line;
    while (file.readLine(line))
        lines.push_back(line.str());
    EXPECT_EQ(lines, (std::vector<std::u16string> {u"one", u"tw\u00f6", u"", u"last"}));
    File missing(FileSpec(String(root + "/none")));
    EXPECT_NE(missing.open("r"), 0);
}

TEST_F(EngineTest, ScriptContainerCompilesThenRuns)
{
    std::string root = tempFolder();
    writeFile(root + "/one.vlx", "var fromOne = 1;");
    // Uses a variable of one.vlx, so it works only if the scripts run later, in the order they
    // were compiled.
    writeFile(root + "/two.vlx", "var fromTwo = fromOne + 1;");
    writeFile(root + "/bad.vlx", "var ok = 1;\nvar = ;");

    ScriptContainer container(true);
    EXPECT_EQ(container.compile(FileSpec(String(root + "/one.vlx"))), 0);
    EXPECT_EQ(container.compile(FileSpec(String(root + "/two.vlx"))), 0);
    EXPECT_EQ(container.compile(FileSpec(String(root + "/bad.vlx"))), 25);
    // The broken statement is on the second line of bad.vlx, behind a valid first one.
    EXPECT_EQ(container.getLastError().getLine(), 2);
    EXPECT_NE(ScriptContainer::errorMessage(container.getLastError()).encode().find("bad.vlx"), std::string::npos);
    EXPECT_EQ(container.compile(FileSpec(String(root + "/none.vlx"))), 2);
    auto skipAll = [](FileSpec const&) { return false; };
    // The filter refuses the file before it is opened: the same missing file that gave 2 now
    // counts as success.
    EXPECT_EQ(container.compile(FileSpec(String(root + "/none.vlx")), false, skipAll), 0);
    // Only the two good scripts are kept; the failed and the skipped ones add nothing.
    EXPECT_EQ(container.count(), 2u);
    EXPECT_EQ(eval("typeof fromTwo"), "undefined");  // compiling runs nothing
    EXPECT_EQ(container.execute(engine, 10000), 0);
    EXPECT_EQ(eval("fromTwo"), "2");
}

TEST_F(EngineTest, TimeLimitEndsALongScript)
{
    auto start = std::chrono::steady_clock::now();
    // The loop never ends by itself, so returning at all shows that the limit worked. The bound of
    // 5 seconds is wide enough for slow machines.
    int code = engine->evaluate(String("while (true) {}"), nullptr, 0, String(), 1, 100);
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(code, kErrStopped);
    EXPECT_LT(elapsed, std::chrono::seconds(5));
    // Removes the recorded stop, so that the next evaluation shows the engine is still usable.
    engine->clearError();
    EXPECT_EQ(eval("'runs again'"), "runs again");
}

TEST_F(EngineTest, ContextCallbackRunsWhileScriptsRun)
{
    // A lambda without captures can become a plain function pointer but reaches only static data,
    // hence the static counter. It is set to 0 again because it keeps its value when the test is
    // repeated in one process.
    static int calls = 0;
    calls = 0;
    Context::get()->setCallback([](void*) { ++calls; }, nullptr);
    // Keeps the script busy for 300 ms, so the callback has time for more than one call.
    engine->evaluate(String("var t = Date.now(); while (Date.now() - t < 300) {}"));
    Context::get()->setCallback(nullptr, nullptr);
    EXPECT_GE(calls, 2);
}

namespace {

struct DeletionSpy : Listener {
    void notify(std::uint32_t notice, void* data) override
    {
        // Other notices may arrive as well; only deletions are recorded, with the address they
        // carry.
        if (notice == kNoticeEngineDeleted)
            deleted.push_back(data);
    }
    std::vector<void*> deleted;
};

// Translates one key; everything else goes to the next localizer or the default.
class GermanTitles : public Localizer {
public:
    bool getZString(String& text, String const& locale, String const&) override
    {
        // rfind with position 0 looks at the start only, so this asks whether the text begins with
        // the key.
        if (text.encode().rfind("$$$/Dialog/Title=", 0) != 0)
            return false;
        // Puts the locale it was given into the text, so the test can see which one was passed in.
        text = String("Titel (" + locale.encode() + ")");
        return true;
    }
    String getLocale() override { return String("de_DE"); }
};

}  // namespace

TEST_F(EngineTest, EngineDeletionIsNoticed)
{
    DeletionSpy spy;
    Broadcaster::get().addListener(&spy);
    Engine* other = Engine::createEngine(0x10000);
    // Drops the only reference, so the engine is deleted here and the notice arrives before the
    // call returns.
    other->release();
    ASSERT_EQ(spy.deleted.size(), 1u);
    // The engine is gone by now; its address is compared but must not be followed.
    EXPECT_EQ(spy.deleted[0], other);
    // The spy lives on the stack and has to leave the broadcaster before the test returns.
    Broadcaster::get().removeListener(&spy);
}

TEST_F(EngineTest, LocalizableTextsGoThroughTheLocalizers)
{
    // With no localizer in place, the part behind the equals sign is the default text.
    EXPECT_EQ(eval("localize('$$$/Dialog/Title=Title')"), "Title");
    auto* german = new GermanTitles();
    Localizer::push(german);
    // Gives up the test's own reference. The localizer is used after this, so the list has to hold
    // one of its own until remove().
    german->release();
    EXPECT_EQ(eval("localize('$$$/Dialog/Title=Title')"), "Titel (de_DE)");
    EXPECT_EQ(eval("localize('$$$/Other/Key=Fallback')"), "Fallback");
    // Text without the $$$ key form comes back unchanged.
    EXPECT_EQ(eval("localize('plain text')"), "plain text");
    Localizer::remove(german);
    EXPECT_EQ(eval("localize('$$$/Dialog/Title=Title')"), "Title");
}
