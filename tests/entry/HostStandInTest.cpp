/*
 * Checks small services of the host through their public calls: message boxes, path and file
 * access, the version, the peer flags and the idle broadcast. The log, the version and the flags
 * are state of the whole process. Tests that read the log therefore clear it first, and the
 * version test puts the old value back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EntryFixture.h"
#include "base/HostLog.h"
#include "filesupport/File.h"
#include "kelcore/messaging/Station.h"
#include "kelcore/utility/StringConversion.h"
#include "kwx/ApplicationVersion.h"
#include "lt/InstalledPeers.h"
#include "tvn/MessageBox.h"
#include "yrl/ApplicationMessages.h"
#include "yrl/PathUtils.h"
#include "yrl/Stations.h"

namespace entrytest {
namespace {

using kelcore::UTF16String;
using kelcore::utility::UTF8to16;

TEST(HostStandInTest, AMessageBoxIsRecordedWithItsArgumentsAndAnswersItsDefault)
{
    host::HostLog::Instance().Clear();
    EXPECT_EQ(TVN::MessageBox(u"text \u00E9", u"Title", 1, 0x80, 0, u"", u"", u""), 0);
    // The fifth argument is the default answer: 2 comes back here, 0 from the call before.
    EXPECT_EQ(TVN::MessageBox(u"ask", u"Q", 3, 0, 2, u"Yes", u"No", u"Maybe"), 2);
    std::vector<host::HostLog::Entry> const boxes = host::HostLog::Instance().EntriesOf("TVN::MessageBox");
    ASSERT_EQ(boxes.size(), 2u);
    // The log keeps arguments as text: 0x80 is written in decimal as 128, and U+00E9 becomes the
    // two UTF-8 bytes C3 A9.
    EXPECT_EQ(boxes[0].args, (std::vector<std::string> {"text \xC3\xA9", "Title", "1", "128", "0", "", "", ""}));
    EXPECT_EQ(boxes[1].args, (std::vector<std::string> {"ask", "Q", "3", "0", "2", "Yes", "No", "Maybe"}));
}

TEST(HostStandInTest, ExistsOnDiskTellsFilesFromFolders)
{
    TempFolder folder;
    UTF16String const file = UTF8to16(folder.Write("f.txt", "x"));
    UTF16String const dir = UTF8to16(folder.Path());
    struct Case {
        char const* name;
        UTF16String path;
        bool folder;
        bool expected;
    };
    // The flag says which kind is asked for, so an existing path of the other kind answers false.
    // The nul case would be found if the path were cut at its first zero character, because the
    // part before it is a real file.
    std::vector<Case> const cases = {
        {"file as file", file, false, true},
        {"file as folder", file, true, false},
        {"folder as folder", dir, true, true},
        {"folder as file", dir, false, false},
        {"missing", dir + u"/none", false, false},
        {"empty", u"", false, false},
        {"nul cuts no path short", file + UTF16String(1, u'\0') + u"tail", false, false},
    };
    for (Case const& c : cases)
        EXPECT_EQ(YRL::PathUtils::ExistsOnDisk(c.path, c.folder), c.expected) << c.name;
}

TEST(HostStandInTest, AFileReadsAllItsBytes)
{
    TempFolder folder;
    // The length is given because the literal holds a zero byte, where a plain conversion would
    // stop after "a".
    std::string const bytes("a\0b\xFF", 4);
    kelcore::filesupport::File const file(UTF8to16(folder.Write("bytes.bin", bytes)));
    // The earlier text shows that a successful read replaces the string and does not append to it.
    std::string read = "before";
    EXPECT_TRUE(file.Exists());
    EXPECT_TRUE(file.ReadAllBytes(read));
    EXPECT_EQ(read, bytes);

    // On Linux this file can be opened, but reading it from offset zero fails. That reaches the
    // read error and not the open error, and the caller's string must stay untouched.
    kelcore::filesupport::File const unreadable(u"/proc/self/mem");
    read = "before";
    EXPECT_FALSE(unreadable.ReadAllBytes(read));
    EXPECT_EQ(read, "before");
    EXPECT_FALSE(kelcore::filesupport::File(UTF8to16(folder.Path())).Exists());
}

TEST(HostStandInTest, TheVersionAndThePeerFlagsAreTheHostsState)
{
    std::string const before = KWX::GetApplicationVersion();
    EXPECT_FALSE(before.empty());
    KWX::SetApplicationVersion("9.1");
    EXPECT_EQ(KWX::GetApplicationVersion(), "9.1");
    KWX::SetApplicationVersion(before);

    host::HostLog::Instance().Clear();
    LT::SetIsSRDInstalled(true);
    LT::SetIsSRDEditorInstalled(false);
    EXPECT_TRUE(LT::IsSRDInstalled());
    EXPECT_FALSE(LT::IsSRDEditorInstalled());
    std::vector<std::string> lines;
    for (host::HostLog::Entry const& entry : host::HostLog::Instance().Entries())
        lines.push_back(entry.ToString());
    // The whole log is compared, so this also shows that asking for the flags adds no entry.
    EXPECT_EQ(lines, (std::vector<std::string> {"LT::SetIsSRDInstalled(true)", "LT::SetIsSRDEditorInstalled(false)"}));
}

// Counts idle messages only; a message of another type fails the cast and is ignored.
class IdleCounter : public kelcore::messaging::Listener {
public:
    void ListenToMessage(kelcore::messaging::Message const& message) override
    {
        if (kelcore::messaging::MessageCast<YRL::ApplicationIdleMessage>(message))
            ++mIdles;
    }
    int mIdles = 0;
};

TEST(HostStandInTest, AnIdleBroadcastReachesTheIdleStationsListeners)
{
    IdleCounter counter;
    kelcore::messaging::AddListener(YRL::kStation_Idle, &counter);
    YRL::BroadcastApplicationIdle();
    YRL::BroadcastApplicationIdle();
    // The count is read straight after the calls, so delivery has to be finished when a broadcast
    // returns.
    EXPECT_EQ(counter.mIdles, 2);
}

}  // namespace
}  // namespace entrytest
