#include <string>

#include "RootFixture.h"
#include "VlCore/LiveBase.h"

namespace objectmodeltest {
namespace {

class BorrowedMemberTest : public RootTest {
protected:
    void SetUp() override
    {
        RootTest::SetUp();
        ASSERT_EQ(Eval("var p = kod.project, s = p.sequence, v = s.getVideoTrackAt(0), a = s.getAudioTrackAt(0);"
                       "var bin = p.getBinAt(0), media = bin.getItemAt(0), clipItem = v.getItemAt(0);"
                       "var objects = {kod: kod, project: p, bin: bin, media: media, masterClip: media.clip,"
                       "  sequenceItem: p.getSequenceItemAt(0), sequence: s, videoTrack: v, audioTrack: a,"
                       "  clipItem: clipItem, transition: v.getItemAt(1), gap: v.getItemAt(3),"
                       "  component: clipItem.getComponentAt(0), time: clipItem.start};"
                       "[v.getItemAt(1).type, v.getItemAt(3).type].join()"),
            "Transition,Empty");
    }

    static std::string NotFound() { return std::to_string(VlCore::kErrNotFound); }
};

// Ids are numbered per object, so the member under one id differs from class to class: a method or
// getter taken from an object of one class and called on an object of another that has no member
// of that name must fail before anything runs, whatever the other has under the same id.
TEST_F(BorrowedMemberTest, AMemberRunsOnlyOnObjectsThatHaveItUnderItsName)
{
    std::string const script = R"(
        function row(object, name) {
            for (var o = object; o; o = Object.getPrototypeOf(o)) {
                var d = Object.getOwnPropertyDescriptor(o, name);
                if (d) return d.value || d.get;
            }
            return null;
        }
        function has(object, name) { for (var k in object) if (k === name) return true; return false; }
        var wrong = [], tried = 0;
        for (var from in objects) for (var to in objects) {
            if (from === to) continue;
            for (var name in objects[from]) {
                if (has(objects[to], name)) continue;
                var f = row(objects[from], name);
                if (!f) { wrong.push(from + "." + name + ": no row"); continue; }
                var outcome;
                try { outcome = "ran: " + f.call(objects[to]); } catch (e) { outcome = e.number; }
                ++tried;
                if (outcome !== NOT_FOUND) wrong.push(from + "." + name + " on " + to + ": " + outcome);
            }
        }
        tried > 1000 ? wrong.join("\n") : "only " + tried + " tried";
    )";
    EXPECT_EQ(Eval("var NOT_FOUND = " + NotFound() + ";" + script), "");
}

TEST_F(BorrowedMemberTest, AnotherObjectAsPrototypeLendsNoMembers)
{
    EXPECT_EQ(Eval("Object.setPrototypeOf(s, kod); s.project"), "ERROR " + NotFound() + ": No such element");
    EXPECT_EQ(Eval("Object.setPrototypeOf(clipItem, a); clipItem.smartMixPreference"),
        "ERROR " + NotFound() + ": No such element");
    // A member the two share by name still answers for the object it is read on.
    EXPECT_EQ(Eval("Object.getOwnPropertyDescriptor(Object.getPrototypeOf(v), 'name').get.call(a)"), "Audio 1");
}

}  // namespace
}  // namespace objectmodeltest
