/*
 * Checks how title styles, movie themes and title templates pass between JSON and the model, and
 * how a title's own data block is written and read. Project cases parse a text, compare the
 * fields, then format and parse again to show that nothing is lost. Faulty cases must raise
 * ProjectFileError with the place of the fault in its message, while faulty title data yields an
 * empty optional instead. The last test swaps the process-wide locale and must put it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <string>
#include <vector>

#include <stdlib.h>

#include "glyphsmith/TitleData.h"
#include "model/HostModel.h"
#include "ScratchFolder.h"
#include "model/ProjectFile.h"

namespace {

using host::model::HostModel;
using host::model::ProjectFile;
using host::model::ProjectFileError;
using host::model::TitleProperties;

// The first clip sets the style fields to values that differ from the defaults, so a field that is
// dropped shows up in the comparison. The second has no titleStyle and stands for the default
// case.
constexpr char const* kStyledTitle = R"({"format": "vn-project", "version": 1, "clips": [
    {"key": "t", "media": [{"title": "Hi", "titleStyle": {"font": "Serif", "fontStyle": "Bold Italic",
     "bold": true, "italic": true, "size": 12.5, "leading": -1.25, "kerning": 0.5, "underline": true,
     "alignment": "right", "animation": "Fade In", "motion": "crawl"}}]},
    {"key": "plain", "media": [{"title": "Plain"}]}]})";

using hosttest::ScratchFolder;

// The clip argument is a position in the project's list, which gives the id to look up in the
// masterClips map. The result refers into state, so state must outlive it; a missing entry throws
// from at().
TitleProperties const& TitleOf(host::model::ProjectState const& state, std::size_t clip)
{
    return state.masterClips.at(state.project.masterClips.at(clip)).media.at(0).titleProperties;
}

TEST(TitleFileTest, ATitlesStyleIsReadAndWrittenAndADefaultOneIsLeftOut)
{
    HostModel& model = HostModel::Instance();
    host::model::ProjectState const state = ProjectFile::Parse(kStyledTitle, model);
    TitleProperties const& styled = TitleOf(state, 0);
    EXPECT_EQ(styled.fontFamily, u"Serif");
    EXPECT_EQ(styled.fontStyle, u"Bold Italic");
    EXPECT_TRUE(styled.bold && styled.italic && styled.underline);
    // 12.5, -1.25 and 0.5 are exact in binary floating point, so plain equality is enough here.
    EXPECT_EQ(styled.size, 12.5);
    EXPECT_EQ(styled.leading, -1.25);
    EXPECT_EQ(styled.kerning, 0.5);
    EXPECT_EQ(styled.alignment, 3);
    EXPECT_EQ(styled.animation, u"Fade In");
    EXPECT_EQ(styled.motion, host::model::TitleMotion::kCrawl);
    EXPECT_EQ(TitleOf(state, 1), TitleProperties());

    std::string const written = ProjectFile::Format(state, model);
    EXPECT_NE(written.find("\"size\": 12.5"), std::string::npos) << written;
    // The first and last occurrence coincide when the key appears once. They would also agree if
    // it were absent, both being npos; the comparison of clip 0 after reparsing covers that.
    EXPECT_EQ(written.find("titleStyle"), written.rfind("titleStyle")) << "only the styled title has one";
    host::model::ProjectState const again = ProjectFile::Parse(written, model);
    EXPECT_EQ(TitleOf(again, 0), styled);
    EXPECT_EQ(TitleOf(again, 1), TitleProperties());
}

TEST(TitleFileTest, AWrongTitleStyleSaysWhere)
{
    struct Case {
        char const* media;
        char const* where;
    };
    // The first case refuses a style on media given by path rather than as a title, so even an
    // empty style object is an error there. The others give a title a style of the wrong type or
    // with a value out of range, such as size 0.
    Case const cases[] = {
        {R"({"path": "a.mov", "titleStyle": {}})", "media[0].titleStyle"},
        {R"({"title": "", "titleStyle": []})", "media[0].titleStyle"},
        {R"({"title": "", "titleStyle": {"size": 0}})", "titleStyle.size"},
        {R"({"title": "", "titleStyle": {"size": "big"}})", "titleStyle.size"},
        {R"({"title": "", "titleStyle": {"alignment": "middle"}})", "titleStyle.alignment"},
        {R"({"title": "", "titleStyle": {"bold": 1}})", "titleStyle.bold"},
        {R"({"title": "", "titleStyle": {"motion": "scroll"}})", "titleStyle.motion: must be one of"},
    };
    for (Case const& c : cases) {
        // The media object is wrapped in a one-clip project, which is why the expected places
        // start at index 0.
        std::string const text
            = std::string(R"({"format": "vn-project", "version": 1, "clips": [{"key": "c", "media": [)") + c.media
            + "]}]}";
        try {
            ProjectFile::Parse(text, HostModel::Instance());
            ADD_FAILURE() << c.media;
        } catch (ProjectFileError const& error) {
            EXPECT_NE(std::string(error.what()).find(c.where), std::string::npos) << error.what();
        }
    }
}

TEST(TitleFileTest, ASequencesMovieThemeIsReadAndWritten)
{
    // The text carries no version, so this also shows that a project without one is accepted. The
    // empty second sequence must come back without a theme rather than with a default one.
    constexpr char const* kThemed = R"({"format": "vn-project", "sequences": [{"movieTheme": {"name": "Travel",
        "openingTitle": "Hello", "closingTitle": "", "speed": 3, "intensity": 1, "musicLevel": 80,
        "music": ["/m/a.mp3"], "themeOrder": true, "renderPreview": true}}, {}]})";
    HostModel& model = HostModel::Instance();
    host::model::ProjectState const state = ProjectFile::Parse(kThemed, model);
    auto const& themed = state.sequences.at(state.project.sequences.at(0)).movieTheme;
    // A fatal check, because the lines below dereference the theme.
    ASSERT_TRUE(themed);
    EXPECT_EQ(themed->name, u"Travel");
    EXPECT_EQ(themed->openingTitle, u"Hello");
    EXPECT_EQ(themed->speed, 3u);
    EXPECT_EQ(themed->intensity, 1u);
    EXPECT_EQ(themed->musicLevel, 80u);
    EXPECT_EQ(themed->music, std::vector<kelcore::UTF16String> {u"/m/a.mp3"});
    EXPECT_TRUE(themed->themeOrder && themed->renderPreview);
    EXPECT_FALSE(state.sequences.at(state.project.sequences.at(1)).movieTheme);

    host::model::ProjectState const again = ProjectFile::Parse(ProjectFile::Format(state, model), model);
    // Comparing the themes as a whole also covers closingTitle, which is empty and not checked on
    // its own above.
    EXPECT_EQ(again.sequences.at(again.project.sequences.at(0)).movieTheme, themed);
    EXPECT_FALSE(again.sequences.at(again.project.sequences.at(1)).movieTheme);

    // The fragments are, in turn, a list instead of an object, a negative speed, music that is no
    // list, and a music entry that is no text.
    for (char const* wrong : {R"("movieTheme": [])", R"("movieTheme": {"speed": -1})",
             R"("movieTheme": {"music": "a.mp3"})", R"("movieTheme": {"music": [1]})"}) {
        std::string const text = std::string(R"({"format": "vn-project", "sequences": [{)") + wrong + "}]}";
        try {
            ProjectFile::Parse(text, model);
            ADD_FAILURE() << wrong;
        } catch (ProjectFileError const& error) {
            EXPECT_NE(std::string(error.what()).find("sequences[0].movieTheme"), std::string::npos) << error.what();
        }
    }
}

// A title template file is read as safely as a project file and checked as strictly.
TEST(TitleFileTest, ATitleTemplateIsReadOrRefusedWithThePlaceOfItsFault)
{
    // Declared before the files are written, the folder outlives their use and takes them along
    // when the test ends.
    ScratchFolder const folder("titles");
    host::model::TitleTemplate const read = ProjectFile::ReadTitleTemplate(folder.Write("ok.json",
        R"({"format": "vn-title-template", "version": 1, "name": "Lower Third", "text": "Anna",
            "duration": 254016000000, "titleStyle": {"size": 30, "motion": "roll"}})"));
    EXPECT_EQ(read.name, u"Lower Third");
    EXPECT_EQ(read.text, u"Anna");
    EXPECT_EQ(read.duration, 254016000000);
    EXPECT_EQ(read.properties.size, 30.0);
    EXPECT_EQ(read.properties.motion, host::model::TitleMotion::kRoll);
    host::model::TitleTemplate const bare
        = ProjectFile::ReadTitleTemplate(folder.Write("bare.json", R"({"format": "vn-title-template", "text": ""})"));
    EXPECT_EQ(bare.name, u"Title");
    // The default is five times the duration in ok.json, 1270080000000. The literal does not fit
    // in 32 bits, so it has a wider type and the product does not overflow.
    EXPECT_EQ(bare.duration, 5 * 254016000000);
    EXPECT_EQ(bare.properties, TitleProperties());

    struct Case {
        std::string path;
        // The files are written while this array is initialised, before the loop reads any of
        // them. Path with an empty name gives the folder itself with a trailing slash, which tests
        // opening a directory.
        char const* says;
    } const cases[] = {
        {folder.Path("missing.json"), "cannot open"},
        {folder.Path(""), "is a folder"},
        {folder.Write("text.txt", "title"), "not JSON"},
        {folder.Write("project.json", R"({"format": "vn-project", "text": "a"})"), "format: must be"},
        {folder.Write("v2.json", R"({"format": "vn-title-template", "version": 2, "text": "a"})"), "version"},
        {folder.Write("no-text.json", R"({"format": "vn-title-template"})"), "text: is missing"},
        {folder.Write("number.json", R"({"format": "vn-title-template", "text": 5})"), "text: must be a text"},
        {folder.Write("zero.json", R"({"format": "vn-title-template", "text": "a", "duration": 0})"), "duration"},
        {folder.Write("small.json", R"({"format": "vn-title-template", "text": "a", "titleStyle": {"size": -1}})"),
            "titleStyle.size"},
    };
    for (Case const& c : cases) {
        try {
            ProjectFile::ReadTitleTemplate(c.path);
            ADD_FAILURE() << c.path;
        } catch (ProjectFileError const& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << c.path << ": " << error.what();
        }
    }
}

// A locale that writes numbers the way many people do: "12,5".
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(TitleFileTest, TitleDataKeepsItsNumbersWhateverTheLocale)
{
    // The new locale takes ownership of the facet, so it is not deleted here. Streams made from
    // now on pick up the comma, which would turn 12.5 into 12,5 in data written without regard to
    // the locale.
    std::locale const before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    Glyphsmith::TitleContent title;
    title.text = u"Two\nlines \\ and more";
    title.properties.size = 12.5;
    title.properties.kerning = -0.75;
    NF::BinaryData const data = Glyphsmith::WriteTitleData(title);
    std::optional<Glyphsmith::TitleContent> const back = Glyphsmith::ReadTitleData(data);
    // Restored before the checks, since a failed ASSERT returns early and would leave the comma in
    // force for later tests.
    std::locale::global(before);

    EXPECT_NE(data.AsString().find("size 12.5\n"), std::string::npos) << data.AsString();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->text, title.text);
    EXPECT_EQ(back->properties, title.properties);

    NF::BinaryData broken;
    // The same number with a comma must be refused as a whole, not read as 12 with the rest
    // ignored.
    broken.Assign(data.AsString().replace(data.AsString().find("12.5"), 4, "12,5"));
    EXPECT_FALSE(Glyphsmith::ReadTitleData(broken).has_value());
    EXPECT_FALSE(Glyphsmith::ReadTitleData(NF::BinaryData()).has_value());
}

}  // namespace
