#include <gtest/gtest.h>

#include <locale>
#include <string>

#include "glyphsmith/TitleData.h"
#include "model/HostModel.h"
#include "model/ProjectFile.h"

namespace {

using host::model::HostModel;
using host::model::ProjectFile;
using host::model::ProjectFileError;
using host::model::TitleProperties;

constexpr char const* kStyledTitle = R"({"format": "vn-project", "version": 1, "clips": [
    {"key": "t", "media": [{"title": "Hi", "titleStyle": {"font": "Serif", "fontStyle": "Bold Italic",
     "bold": true, "italic": true, "size": 12.5, "leading": -1.25, "kerning": 0.5, "underline": true,
     "alignment": "right", "animation": "Fade In"}}]},
    {"key": "plain", "media": [{"title": "Plain"}]}]})";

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
    EXPECT_EQ(styled.size, 12.5);
    EXPECT_EQ(styled.leading, -1.25);
    EXPECT_EQ(styled.kerning, 0.5);
    EXPECT_EQ(styled.alignment, 3);
    EXPECT_EQ(styled.animation, u"Fade In");
    EXPECT_EQ(TitleOf(state, 1), TitleProperties());

    std::string const written = ProjectFile::Format(state, model);
    EXPECT_NE(written.find("\"size\": 12.5"), std::string::npos) << written;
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
    Case const cases[] = {
        {R"({"path": "a.mov", "titleStyle": {}})", "media[0].titleStyle"},
        {R"({"title": "", "titleStyle": []})", "media[0].titleStyle"},
        {R"({"title": "", "titleStyle": {"size": 0}})", "titleStyle.size"},
        {R"({"title": "", "titleStyle": {"size": "big"}})", "titleStyle.size"},
        {R"({"title": "", "titleStyle": {"alignment": "middle"}})", "titleStyle.alignment"},
        {R"({"title": "", "titleStyle": {"bold": 1}})", "titleStyle.bold"},
    };
    for (Case const& c : cases) {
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

// A locale that writes numbers the way many people do: "12,5".
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(TitleFileTest, TitleDataKeepsItsNumbersWhateverTheLocale)
{
    std::locale const before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    Glyphsmith::TitleContent title;
    title.text = u"Two\nlines \\ and more";
    title.properties.size = 12.5;
    title.properties.kerning = -0.75;
    NF::BinaryData const data = Glyphsmith::WriteTitleData(title);
    std::optional<Glyphsmith::TitleContent> const back = Glyphsmith::ReadTitleData(data);
    std::locale::global(before);

    EXPECT_NE(data.AsString().find("size 12.5\n"), std::string::npos) << data.AsString();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->text, title.text);
    EXPECT_EQ(back->properties, title.properties);

    NF::BinaryData broken;
    broken.Assign(data.AsString().replace(data.AsString().find("12.5"), 4, "12,5"));
    EXPECT_FALSE(Glyphsmith::ReadTitleData(broken).has_value());
    EXPECT_FALSE(Glyphsmith::ReadTitleData(NF::BinaryData()).has_value());
}

}  // namespace
