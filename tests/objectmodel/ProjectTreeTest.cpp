/*
 * Walks the tree of bins, items and master clips below a project object, by script and against the
 * host's state. Reads go from bin to item to clip, and changes to a clip's points are followed
 * into the host's log and model. Bins hand out the same item object on repeated calls, until an
 * import rebuilds the tree and invalidates the earlier ones. SetUp leaves `media` and `beach` as
 * script variables that the tests build on.
 */
#include <string>
#include <vector>

#include "DOM/project/IndexOutOfBoundsException.h"
#include "ProjectFixture.h"
#include "kelcore/classref/NullInterfaceException.h"
#include "kelcore/debug/Contract.h"

namespace objectmodeltest {
namespace {

using Names = std::vector<std::string>;

class ProjectTreeTest : public ProjectTest {
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        OpenAndBind("tree.json");
        // Eval returns the value of the last expression, here the bin's name. The fatal check
        // keeps a test from running on variables that were never set.
        ASSERT_EQ(Eval("var media = project.getBinAt(0); var beach = project.getItemAt(0).clip; media.name"), "Media");
    }
};

TEST_F(ProjectTreeTest, BinsListTheirEntriesByKindAndNestedBinsTheirOwn)
{
    // Each kind has its own numbering from 0, so an item, a bin and a sequence item can all have
    // index 0.
    EXPECT_EQ(Eval("[project.numItems, project.numBins, project.numSequenceItems].join()"), "2,2,1");
    EXPECT_EQ(Eval("[project.getItemAt(0).name, project.getItemAt(1).name].join()"), "Beach.mov,Beach.mov");
    EXPECT_EQ(Eval("project.getItemAt(1).clip.filePath"), "/other/Beach.mov");  // the same name, another clip
    EXPECT_EQ(
        Eval("[media.numItems, media.numBins, media.numSequenceItems, media.getBinAt(0).name].join()"), "2,1,0,Deep");
    EXPECT_EQ(Eval("media.getBinAt(0).getItemAt(0).name"), "Silence");
    EXPECT_EQ(Eval("project.getBinAt(1).getSequenceItemAt(0).name"), "Nested");
    EXPECT_EQ(Eval("project.getSequenceItemAt(0).name"), "Main");  // the second item of Main is dropped
    // With two items the valid indexes are 0 and 1. An index equal to the count is refused, as is
    // a missing one, which is not read as 0.
    for (char const* call : {"project.getItemAt(2)", "project.getBinAt(2)", "project.getSequenceItemAt(1)",
             "media.getBinAt(0).getBinAt(0)", "project.getItemAt()"})
        EXPECT_EQ(Eval(call), kBadArguments) << call;
    EXPECT_EQ(Eval("project.getItemAt(0) === project.getItemAt(0)"), "true");
}

TEST_F(ProjectTreeTest, ProjectItemsShowTheirClipOnlyForMedia)
{
    // The difference lies in the registered members: a sequence item has no `clip` at all, rather
    // than one that is null.
    EXPECT_EQ(MembersInIdOrder(*project->GetItemAt(0)), (Names {"name", "clip", "getAllProperties"}));
    EXPECT_EQ(MembersInIdOrder(*project->GetSequenceItemAt(0)), (Names {"name", "getAllProperties"}));
    EXPECT_EQ(Eval("project.getItemAt(0).clip === beach"), "true");
    EXPECT_EQ(Eval("project.getItemAt(0).getAllProperties().join('|')"),
        "Name: Beach.mov|File: /media/Beach.mov|Duration: 10 s|Video: 1920 x 1080, 25 fps|Audio: 48000 Hz");
    EXPECT_EQ(Eval("project.getSequenceItemAt(0).getAllProperties()[0]"), "Name: Main");
}

TEST_F(ProjectTreeTest, MasterClipsTellTheirMedia)
{
    EXPECT_EQ(MembersInIdOrder(*static_cast<KVR::DOM::ProjectItemObject&>(*project->GetItemAt(0)).GetClip()),
        (Names {"name", "filePath", "duration", "isStill", "hasVideo", "hasAudio", "fps", "videoFrameSize",
            "setInPoint", "setOutPoint", "setVideoInPoint", "setVideoOutPoint", "setAudioInPoint", "setAudioOutPoint",
            "clearInPoint", "clearOutPoint", "setDuration", "getAATags", "getXMPPath", "isAnalyzedForFilter"}));
    EXPECT_EQ(
        Eval("[beach.name, beach.isStill, beach.hasVideo, beach.hasAudio, beach.fps, beach.videoFrameSize].join('|')"),
        "Beach.mov|false|true|true|25|1920,1080");
    // For a clip with sound alone, `fps` carries the sample rate, 44100, and the frame size is 0
    // by 0.
    EXPECT_EQ(Eval("var song = media.getItemAt(0).clip; [song.hasVideo, song.fps, song.videoFrameSize].join('|')"),
        "false|44100|0,0");
    EXPECT_EQ(Eval("[media.getItemAt(1).clip.isStill, media.getBinAt(0).getItemAt(0).clip.fps].join()"), "true,0");
    // Ten seconds at 254016000000 ticks each.
    EXPECT_EQ(Eval("var first = beach.duration; first.ticks"), "2540160000000");
    // Unlike `clip`, each read of `duration` makes a new object and invalidates the one before, so
    // script has to take the numbers it needs before reading again.
    EXPECT_EQ(Eval("var second = beach.duration; [first === second, second.secs].join()"), "false,10");
    EXPECT_EQ(Eval("first.ticks"), kInvalidObject);
}

TEST_F(ProjectTreeTest, InAndOutPointsChangeTheClipInTheHost)
{
    // Emptied so that the entries below are exactly those of one call.
    host::HostLog::Instance().Clear();
    // 1.5 s is 381024000000 ticks, or 37.5 frames of 10160640000. The call passes the unrounded
    // time along with the frame length, and the host drops the half frame, storing 375943680000.
    EXPECT_EQ(Eval("beach.setInPoint(1.5)"), "true");
    std::vector<host::HostLog::Entry> const entries = host::HostLog::Instance().Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].ToString(), "LT::MasterClip::ClearInPoint(Beach.mov, any, 1)");
    EXPECT_EQ(
        entries[1].ToString(), "LT::MasterClip::SetAVInPoints(Beach.mov, 381024000000, 381024000000, 0, 10160640000)");
    // Aligned to the start of frame 37 at the item's 25 frames per second.
    EXPECT_EQ(*ClipNamed(u"Beach.mov").videoPoints.in, 37 * 10160640000);
    EXPECT_EQ(*ClipNamed(u"Beach.mov").audioPoints.in, 37 * 10160640000);

    // Half a second before the start goes to the host as -127008000000; the script side does not
    // clamp it.
    EXPECT_EQ(Eval("beach.setAudioInPoint(-0.5)"), "true");
    EXPECT_EQ(host::HostLog::Instance().EntriesOf("LT::MasterClip::SetInPoint").back().args,
        (std::vector<std::string> {"Beach.mov", "audio", "-127008000000", "1", "1", "10160640000"}));
    EXPECT_EQ(*ClipNamed(u"Beach.mov").audioPoints.in, 0);  // the host keeps points inside the media
    // The duration puts the audio out point at 2 s. The video call that follows moves video to 4 s
    // and leaves audio where it was.
    EXPECT_EQ(Eval("beach.setDuration(2) && beach.setVideoOutPoint(4)"), "true");
    EXPECT_EQ(*ClipNamed(u"Beach.mov").audioPoints.out, 2 * kelmediatypes::kTicksPerSecond);
    EXPECT_EQ(*ClipNamed(u"Beach.mov").videoPoints.out, 4 * kelmediatypes::kTicksPerSecond);
    EXPECT_EQ(Eval("beach.clearInPoint() && beach.clearOutPoint()"), "true");
    EXPECT_FALSE(ClipNamed(u"Beach.mov").videoPoints.in.has_value());
    EXPECT_FALSE(ClipNamed(u"Beach.mov").audioPoints.out.has_value());
    // One undo takes back the later call, clearOutPoint, so the out points return.
    ASSERT_TRUE(HostModel::Instance().Undo());
    EXPECT_TRUE(ClipNamed(u"Beach.mov").audioPoints.out.has_value());

    host::HostLog::Instance().Clear();
    // Not a number, infinite, too large for 64-bit ticks (1e300 seconds), missing, or a string:
    // each is refused before the host is called, as the empty log shows.
    for (char const* call : {"beach.setInPoint(NaN)", "beach.setOutPoint(Infinity)", "beach.setDuration(1e300)",
             "beach.setVideoInPoint()", "beach.setAudioOutPoint('1')"})
        EXPECT_EQ(Eval(call), kBadArguments) << call;
    EXPECT_TRUE(host::HostLog::Instance().Entries().empty());
}

TEST_F(ProjectTreeTest, CatalogueTagsAndAnalysisState)
{
    // Tags are listed as stored, so a repeated one appears twice.
    EXPECT_EQ(Eval("[beach.getAATags().join(), beach.getXMPPath()].join('|')"), "Beach,Sea,Sea|/media/Beach.xmp");
    EXPECT_EQ(
        Eval("[media.getItemAt(0).clip.getAATags().length, media.getItemAt(0).clip.getXMPPath()].join('|')"), "0|");
    // Earlier violations are cleared so that the count of one belongs to the next call.
    kelcore::debug::ClearContractViolations();
    EXPECT_EQ(Eval("media.getItemAt(1).clip.getAATags()"), kBadArguments);  // a tag the depot does not know
    ASSERT_EQ(kelcore::debug::ContractViolations().size(), 1u);
    EXPECT_EQ(kelcore::debug::ContractViolations()[0].condition, "tagInfo != NULL");

    struct Case {
        char const* filter;
        char const* analyzed;
    };
    // Filter names are matched with case. An unknown filter gives the same false as a known one
    // that has not been run, so the result cannot tell them apart.
    for (Case const& c : {Case {"Face Detection", "true"}, Case {"face detection", "false"}, Case {"Motion", "false"},
             Case {"Unknown", "false"}})
        EXPECT_EQ(Eval(std::string("beach.isAnalyzedForFilter('") + c.filter + "')"), c.analyzed) << c.filter;

    // An empty catalogue yields empty results, while unavailable analysis plugins are an error.
    HostModel::Instance().SetCatalogue(host::model::MediaCatalogue());
    EXPECT_EQ(Eval("[beach.getAATags().length, beach.getXMPPath()].join('|')"), "0|");
    host::model::AnalysisPlugins none;
    none.available = false;
    HostModel::Instance().SetAnalysis(none);
    EXPECT_EQ(Eval("beach.isAnalyzedForFilter('Motion')"), kBadArguments);
}

TEST_F(ProjectTreeTest, NewBinsGoToTheEndOfTheirBin)
{
    EXPECT_EQ(Eval("project.newBin('Later')"), "true");
    EXPECT_EQ(Eval("[project.numBins, project.getBinAt(2).name, project.getBinAt(2).numItems].join()"), "3,Later,0");
    // `media` still works here: adding a bin to the root does not invalidate its siblings, as an
    // import would.
    EXPECT_EQ(Eval("media.newBin('Inside') && media.getBinAt(1).name"), "Inside");
    EXPECT_EQ(Eval("project.newBin('')"), "false");
    // Counts the raw entries of the root bin, also those its lists leave out: three bins, two
    // items and one sequence item make six of the eight. The refused empty name added nothing, and
    // Inside went into `media`.
    EXPECT_EQ(State().projectItems.at(State().project.rootBin).children.size(), 8u);
}

TEST_F(ProjectTreeTest, ABinTreeHalfRebuiltIsNotHandedOut)
{
    // A sequence item without a sequence breaks the rebuild.
    HostModel::Instance().Edit([](host::model::ProjectState& state) {
        host::model::ProjectItem broken {HostModel::Instance().NewId(), host::model::ProjectItemKind::kSequence,
            u"Broken", host::model::kNoEntry, {}};
        state.projectItems[broken.id] = broken;
        state.projectItems.at(state.project.rootBin).children.push_back(broken.id);
        return true;
    });
    // The file does not exist, yet the import still rebuilds the tree and so runs into the broken
    // item.
    EXPECT_THROW(project->ImportFiles({u"/nowhere.mov"}), kelcore::classref::NullInterfaceException);
    // After the exception there is no tree to ask, so even the count is an error, and objects from
    // the old tree are invalid as well.
    EXPECT_EQ(Eval("project.numItems"), kBadArguments);
    EXPECT_EQ(Eval("media.name"), kInvalidObject);
    // Removing the broken item is not enough by itself; the next import returns false for its
    // missing file but rebuilds the tree, which brings the count back to 2.
    HostModel::Instance().Undo();
    EXPECT_EQ(Eval("project.importFiles(['/nowhere.mov'])"), "false");
    EXPECT_EQ(Eval("project.numItems"), "2");
}

}  // namespace
}  // namespace objectmodeltest
