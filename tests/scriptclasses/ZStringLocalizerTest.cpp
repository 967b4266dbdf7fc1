/*
 * Checks that ZStringLocalizer replaces localize() texts in scripts with translations from a data
 * file, chosen by the script's path and the locale. The fixture writes a German file, registers
 * the localizer and sets LANG. The tests then evaluate scripts under invented file names or ask
 * the localizer directly.
 */
#include "EngineFixture.h"
#include "ZStringLocalizer.h"

#include <sys/stat.h>
#include <cstdlib>
#include <fstream>

using namespace VlCore;
using VlObjects::ZStringLocalizer;

namespace {

class ZStringLocalizerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        root = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/zstrings";
        // The results are ignored because the folders may be left over from an earlier run.
        mkdir(root.c_str(), 0755);
        mkdir((root + "/tool").c_str(), 0755);
        // The lines have blanks around them, quotes, no key (ab) and an empty value, so the parser
        // has to trim, unquote and skip without losing the entries that follow.
        std::ofstream(root + "/tool/tool_de_DE.dat")
            << "  $$$/Dialog/Title=Titel  \n\"$$$/Quoted=Mit Anf\xc3\xbchrung\"\nab\n$$$/Empty=\n";
        localizer = new ZStringLocalizer(String());
        Localizer::push(localizer);
        setenv("LANG", "de_DE.UTF-8", 1);
    }
    void TearDown() override
    {
        // Taken out of the list before the release, so that no lookup can reach a released
        // localizer.
        Localizer::remove(localizer);
        localizer->release();
        EngineTest::TearDown();
    }

    // Runs localize(key) in a script whose file is the given name in the test folder.
    std::string fromScript(char const* file, char const* text)
    {
        Variant result;
        std::string script = std::string("localize('") + text + "')";
        // The last argument is the script's file name, from which the localizer derives the data
        // file: root/tool.vlx leads to root/tool/tool_de_DE.dat. The script file itself need not
        // exist.
        engine->evaluate(String(script), &result, VlScript::kEvalResult, String(root + "/" + file));
        return result.toString().encode();
    }

    std::string root;
    ZStringLocalizer* localizer = nullptr;
};

}  // namespace

TEST_F(ZStringLocalizerTest, FindsTheFileBesideTheScript)
{
    EXPECT_EQ(fromScript("tool.vlx", "$$$/Dialog/Title=Title"), "Titel");
    EXPECT_EQ(fromScript("tool.vlx", "$$$/Quoted=Quoted"), "Mit Anf\xc3\xbchrung");
    // An empty translation counts as found and replaces the default, unlike the unknown key below,
    // which falls back to the text after the equals sign.
    EXPECT_EQ(fromScript("tool.vlx", "$$$/Empty=Default"), "");
    EXPECT_EQ(fromScript("tool.vlx", "$$$/Unknown=Fallback"), "Fallback");
    EXPECT_EQ(fromScript("tool.vlx", "plain"), "plain");
    EXPECT_EQ(localizer->filesRead(), 1);  // same script, locale and info: read once
    EXPECT_EQ(fromScript("other.vlx", "$$$/Dialog/Title=Title"), "Title");
    EXPECT_EQ(fromScript("tool.vlx", "$$$/Dialog/Title=Title"), "Titel");
    // The count goes from 1 to 2, not 3, because other.vlx has no data file to read.
    EXPECT_EQ(localizer->filesRead(), 2);  // another script in between: read again
}

TEST_F(ZStringLocalizerTest, PatternsAndPlaceholders)
{
    setenv("VN_USER_DATA_FOLDER", root.c_str(), 1);
    // {USERDATA} is replaced at once, so its variable must be set before this call. The other
    // placeholders are filled in at lookup: de_DE and menu give root/de/DE/menu.dat.
    localizer->setSpecifier(String("{USERDATA}/{LANGUAGE}/{REGION}/{ZSTRINGINFO}.dat"));
    EXPECT_EQ(localizer->getPattern().encode(), root + "/{LANGUAGE}/{REGION}/{ZSTRINGINFO}.dat");
    mkdir((root + "/de").c_str(), 0755);
    mkdir((root + "/de/DE").c_str(), 0755);
    std::ofstream(root + "/de/DE/menu.dat") << "$$$/File=Datei\n";
    String text("$$$/File=File");
    EXPECT_TRUE(localizer->getZString(text, String("de_DE"), String("menu")));
    EXPECT_EQ(text.encode(), "Datei");
    unsetenv("VN_USER_DATA_FOLDER");
}
