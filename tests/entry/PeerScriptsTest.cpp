/*
 * Checks the script texts built for the peers, first as exact strings and then by running them.
 * The fixture defines the peers' functions in the script engine as recorders, so a generated
 * script can be evaluated and its arguments read back. Both views matter: the first fixes the
 * wording the peers expect, the second shows that quoting survives any of the difficult texts
 * listed below.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EntryFixture.h"
#include "PeerScripts.h"
#include "kelcore/utility/StringConversion.h"

namespace entrytest {
namespace {

namespace scripts = VN::peerscripts;

std::vector<int> Ids(int count)
{
    std::vector<int> ids;
    for (int id = 1; id <= count; ++id)
        ids.push_back(id);
    return ids;
}

// Both ends are included: 1 to 3 gives "1,2,3". It spells out the groups that the ids from the
// helper above should form.
std::string Joined(int from, int to)
{
    std::string text;
    for (int id = from; id <= to; ++id)
        text += (id > from ? "," : "") + std::to_string(id);
    return text;
}

TEST(PeerScriptsTest, TheScriptTextsAreTheHostsOwn)
{
    // The job cases show ids grouped by 3000: 3001 ids give a full group and a group of one, 6000
    // give two full groups with no empty third, and none give a single empty group. The send case
    // puts a script inside a double-quoted literal, so its own double quotes gain a backslash.
    struct Case {
        std::string script;
        std::string expected;
    } const cases[] = {
        {scripts::OpenSlideShowScript(u"C:\\pics\\it's.jpg"), "open_slideshow('C:\\\\pics\\\\it\\'s.jpg');"},
        {scripts::OpenInEditorScript(u"/a/b.psd"), "var a = new Array ('/a/b.psd');new_file('full', a);"},
        {scripts::LabelFacesScript({5, 17, 42}), "SrdLabelFace('5#17#42');"},
        {scripts::LabelFacesScript({-3}), "SrdLabelFace('-3');"},
        {scripts::UserNotificationBody("signedIn"), "GNSUserEventNotify('signedIn')"},
        {scripts::ManualJobScript("korvenadristel-22.0", {}, {}, 0, -1),
            "app.domanual('korvenadristel-22.0',[[]],[],0,-1);"},
        {scripts::ManualJobScript("h-1", {7, 8}, {u"fast", u"o'k"}, 3, 4),
            "app.domanual('h-1',[[7,8]],['fast','o\\'k'],3,4);"},
        {scripts::ManualJobScript("h-1", Ids(3001), {}, 1, 2),
            "app.domanual('h-1',[[" + Joined(1, 3000) + "],[3001]],[],1,2);"},
        {scripts::ManualJobScript("h-1", Ids(6000), {}, 1, 2),
            "app.domanual('h-1',[[" + Joined(1, 3000) + "],[" + Joined(3001, 6000) + "]],[],1,2);"},
        {scripts::MediaSlideShowScript({}), "var a = new Array ();make_creation('slideShow',a)"},
        {scripts::MediaSlideShowScript({u"/m/one.jpg", u"/m/t\\wo.jpg"}),
            "var a = new Array (new Array('/m/one.jpg', ''),new Array('/m/t\\\\wo.jpg', "
            "''));make_creation('slideShow',a)"},
        {scripts::kSyncLimboReport, "syncEngineStatus(\"limbo\", \"no_warning\", \"no_error\", \"no_conflict\");1;"},
        {scripts::SendScript("srdhoardex-22.0", "f(\"x\")"),
            "var bt = new TressilTalk(); bt.target = \"srdhoardex-22.0\"; bt.body = \"f(\\\"x\\\")\"; bt.onResult = "
            "function( msg ) { return eval(msg.body); }; bt.send();"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.script, c.expected);
}

TEST(PeerScriptsTest, SeveralThousandFaceIdsGoWhole)
{
    std::vector<int> const ids(20000, 65535);
    std::string const script = scripts::LabelFacesScript(ids);
    // The frame has 17 characters, the ids 20000 times 5 digits, and 19999 separators stand
    // between them: 120016 in all, so nothing is cut off or split.
    EXPECT_EQ(script.size(), std::string("SrdLabelFace('');").size() + ids.size() * 5 + ids.size() - 1);
}

// The peer evaluates the script: whatever the host's texts hold, the peer's function gets
// exactly them, and nothing else runs.
class PeerScriptRoundTripTest : public EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        // Each call of a recorder adds its arguments to got as one array, so got[0][0] is the
        // first argument of the first call. The TressilTalk defined here only notes target and
        // body on send. The closing 1 gives the evaluation a known result.
        ASSERT_EQ(Eval("var got = []; var evil = 0;"
                       "function record() { got.push(Array.prototype.slice.call(arguments)); }"
                       "var open_slideshow = record, new_file = record, GNSUserEventNotify = record,"
                       "    SrdLabelFace = record, make_creation = record, app = {domanual: record};"
                       "function TressilTalk() {} TressilTalk.prototype.send = function () { sentTo = this.target;"
                       "    sentBody = this.body; }; var sentTo, sentBody; 1"),
            "1");
    }

    // The first argument's text (for new_file, the first entry of the array before it).
    std::string Run(std::string const& script, std::string const& argument)
    {
        // Emptied before each script, so got[0] belongs to this run and not to an earlier one.
        Eval("got = [];");
        // The appended text becomes the result only if the script parses and finishes; a broken
        // literal would give something else.
        EXPECT_EQ(Eval(script + "; 'ran'"), "ran") << script;
        return Eval(argument);
    }
};

// Covers quotes, a final backslash that could swallow the closing quote, line breaks, attempts to
// close the literal and set evil, the separators U+2028 and U+2029, which older script engines
// treat as line ends, and characters of two and four UTF-8 bytes. One literal is split because the
// "a" after \xA8 would otherwise be read as another hex digit.
std::vector<std::string> const kHostile = {
    "it's",
    "back\\slash\\",
    "\\'",
    "line\nfeed\rreturn",
    "');evil=1;//",
    "\");evil=1;//",
    "sep\xE2\x80\xA8"
    "ara\xE2\x80\xA9tor",
    "\xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xAC",
};

TEST_F(PeerScriptRoundTripTest, HostileTextsArriveExactly)
{
    for (std::string const& text : kHostile) {
        kelcore::UTF16String const wide = kelcore::utility::UTF8to16(text);
        EXPECT_EQ(Run(scripts::OpenSlideShowScript(wide), "got[0][0]"), text);
        EXPECT_EQ(Run(scripts::OpenInEditorScript(wide), "a[0]"), text);
        // First call, second argument, second medium, its path: the same text is passed twice to
        // show that the later entry is intact as well.
        EXPECT_EQ(Run(scripts::MediaSlideShowScript({wide, wide}), "got[0][1][1][0]"), text);
        EXPECT_EQ(Run(scripts::ManualJobScript("h-1", {1}, {wide}, 0, 0), "got[0][2][0]"), text);
        EXPECT_EQ(Run(scripts::UserNotificationBody(text), "got[0][0]"), text);
        // The send script's message holds the body exactly.
        std::string const body = scripts::UserNotificationBody(text);
        // Evaluating the send script undoes only the outer quoting. The body is stored and not
        // run, so it must equal the script that was passed in.
        EXPECT_EQ(Run(scripts::SendScript("srdhoardex-22.0", body), "sentBody"), body);
        EXPECT_EQ(Eval("sentTo"), "srdhoardex-22.0");
        // Some of the texts would set this to 1 if they got out of their string literal.
        EXPECT_EQ(Eval("evil"), "0") << text;
    }
    EXPECT_EQ(Run(scripts::SendScript("p-1", scripts::kSyncLimboReport), "sentBody"), scripts::kSyncLimboReport);
}

}  // namespace
}  // namespace entrytest
