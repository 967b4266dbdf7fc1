/*
 * Checks the project object as a whole: its member table, saving, importing, and what happens when
 * the project is replaced or closed. Most steps run as script and are then confirmed in the host's
 * state or on disk, in a scratch folder that lives as long as the test. A thread through the tests
 * is lifetime: initializing again or importing rebuilds the tree, after which objects the script
 * took earlier report themselves invalid. New ones must then be fetched from the project.
 */
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "DOM/project/IndexOutOfBoundsException.h"
#include "ProjectFixture.h"
#include "model/ProjectFile.h"
#include "tvn/Application.h"
#include "tvn/DocumentManager.h"

namespace objectmodeltest {
namespace {

// Compared in id order, so a member's place counts as much as its name: one inserted in the middle
// moves the ids of those behind it.
std::vector<std::string> const kProjectMembers = {"name", "path", "currentContext", "save", "saveAs", "importFiles",
    "sequence", "videoStory", "goalScreen", "getItemAt", "numItems", "getBinAt", "numBins", "getSequenceItemAt",
    "numSequenceItems", "getVideoEffectByName", "getAudioEffectByName", "sizeOnDisk", "getVideoTransitionByName",
    "getAudioTransitionByName", "getVideoEffectList", "getAudioEffectList", "getVideoTransitionList",
    "getAudioTransitionList", "newBin", "undo", "redo", "undoStack", "undoStackIndex", "switchToSceneMode",
    "switchToTrackMode", "switchToHoardexView", "switchToProjectView", "switchToQuickMode", "switchToExpertMode",
    "switchToVideoStoryMode", "getPresetDescription", "addDefaultTitle", "addDefaultRollTitle", "addDefaultCrawlTitle",
    "addTitleTemplate", "getDVDTemplateList", "getClipArtsList", "getProjectSettings", "getArchivedProjectSize",
    "callProjectArchiver", "startAutoObjectTracking", "isObjectTracking", "addTrackingObject",
    "startManualObjectTracking", "isManualObjectTracking", "attachTitleTemplateToObject", "attachProjectItemToObject",
    "stopObjectTracking", "attachClipArtToObject", "inTitleMode", "activeTitler", "doneActiveTitler", "runAutoAnalyzer",
    "getEnabledAAFilters", "getTagsForFilter", "isAARunning", "toggleSmartTrim", "isSmartTrimModeON",
    "getSmartTrimOptions", "setSmartTrimOptions", "applySmartMix", "openSmartMixer", "switchToFullScreenView",
    "switchToNormalView", "playMovie", "pauseMovie", "movieStepForward", "movieStepBackward", "isInFullScreenMode"};

// A folder of the test's own.
class Folder {
public:
    // TMPDIR is used if it is set and not empty, otherwise /tmp; process 4711 would get
    // /tmp/project-4711. The process id keeps parallel test runs apart, but two Folder objects
    // alive in one process would share a path, and the first one destroyed would delete it for
    // both.
    Folder()
    {
        char const* base = std::getenv("TMPDIR");
        mPath = std::string(base && *base ? base : "/tmp") + "/project-" + std::to_string(getpid());
        std::filesystem::create_directories(mPath);
    }
    ~Folder() { std::filesystem::remove_all(mPath); }
    // Returns a path whether or not the file exists; an empty name gives the folder with a
    // trailing slash. With `create`, the temporary stream is closed at the end of its statement,
    // so the four bytes are written before the path is returned.
    std::string File(std::string const& name, bool create = false) const
    {
        std::string const path = mPath + "/" + name;
        if (create)
            std::ofstream(path) << "data";
        return path;
    }

private:
    std::string mPath;
};

class ProjectObjectTest : public ProjectTest {
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        OpenAndBind("tree.json");
    }
    // A member, so the folder exists before SetUp runs and is removed when the fixture is
    // destroyed, even after a failed test.
    Folder folder;
};

TEST_F(ProjectObjectTest, AllSeventyFiveMembersAreRegisteredInTheirPlaces)
{
    EXPECT_EQ(MembersInIdOrder(*project), kProjectMembers);
    // The path is empty because the project has not been saved under one yet.
    EXPECT_EQ(Eval("[project.name, project.path === '', project.currentContext].join('|')"), "Tree|true|-");
}

TEST_F(ProjectObjectTest, InitializingAgainKeepsTheIdsAndReplacesTheTree)
{
    // The script keeps these two objects across the second Initialize. They must turn invalid
    // instead of quietly standing for the new tree, while fresh lookups give the same names
    // because the project itself did not change.
    EXPECT_EQ(Eval("var item = project.getItemAt(0); var sequence = project.sequence; item.name"), "Beach.mov");
    ASSERT_TRUE(project->Initialize());
    EXPECT_EQ(MembersInIdOrder(*project), kProjectMembers);
    EXPECT_EQ(Eval("item.name"), kInvalidObject);
    EXPECT_EQ(Eval("sequence.name"), kInvalidObject);
    EXPECT_EQ(Eval("[project.getItemAt(0).name, project.sequence.name].join()"), "Beach.mov,Main");
}

TEST_F(ProjectObjectTest, SavingAsANewFileGivesAFileThatOpensToTheSameTree)
{
    std::string const path = folder.File("saved.json");
    EXPECT_EQ(Eval("project.saveAs('" + path + "')"), "true");
    EXPECT_EQ(Eval("project.path"), path);
    // Trees are compared by their formatted text: the live state is formatted first, then what the
    // file reads back as.
    HostModel& model = HostModel::Instance();
    std::string const now = host::model::ProjectFile::Format(State(), model);
    EXPECT_EQ(host::model::ProjectFile::Format(host::model::ProjectFile::Read(path, model), model), now);

    EXPECT_EQ(Eval("project.newBin('After') && project.save()"), "true");  // to the file it was saved as
    // Opening the file again replaces the live state, so the third bin can have come from disk
    // alone. The object has to be initialized again to follow the newly opened project.
    host::SimulatedHost::OpenProjectFile(path);
    ASSERT_TRUE(project->Initialize());
    EXPECT_EQ(Eval("[project.numBins, project.getBinAt(2).name].join()"), "3,After");
}

TEST_F(ProjectObjectTest, SavingFailsWithoutAFileOrADocumentManager)
{
    EXPECT_EQ(Eval("project.save()"), "false");  // never saved: no file yet
    // Nor is a path saved to that is relative (even where the host's working folder would take
    // it) or names a folder.
    std::filesystem::path const before = std::filesystem::current_path();
    // The working folder is moved so that a relative save would land where the checks below look.
    // It belongs to the whole process and must be put back; the checks in between are non-fatal,
    // so a failure still reaches that line.
    std::filesystem::current_path(folder.File(""));
    for (std::string const& path : {std::string(), folder.File("missing/folder/x.json"), std::string("relative.json"),
             folder.File(""), folder.File(".."), std::string("/")})
        EXPECT_EQ(Eval("project.saveAs('" + path + "')"), "false") << path;
    std::filesystem::current_path(before);
    // A refused save must leave no trace either: no parent folder made on the way, and no file
    // under another name.
    EXPECT_FALSE(std::filesystem::exists(folder.File("missing")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("relative.json")));
    EXPECT_TRUE(std::filesystem::is_empty(folder.File("")));
    // A path that holds a NUL is refused, not cut there.
    EXPECT_EQ(Eval("project.saveAs('" + folder.File("cut") + "\\u0000.json')"), "false");
    EXPECT_FALSE(std::filesystem::exists(folder.File("cut")));
    // Gives the project a file first, so that the failure below is due to the absent document
    // manager and not to a missing path.
    EXPECT_EQ(Eval("project.saveAs('" + folder.File("ok.json") + "')"), "true");
    TVN::DocumentManager::SetPresent(false);
    EXPECT_EQ(Eval("project.save()"), "false");
    TVN::DocumentManager::SetPresent(true);
    EXPECT_EQ(Eval("project.save()"), "true");
}

TEST_F(ProjectObjectTest, ImportingTakesTheFilesThatExistAndRebuildsTheRootBin)
{
    std::string const movie = folder.File("Holiday.mov", true);
    std::string const sound = folder.File("Voice.wav", true);
    // An empty list returns false and leaves the tree alone, so `old` stays valid.
    EXPECT_EQ(Eval("var old = project.getItemAt(0); project.importFiles([])"), "false");
    EXPECT_EQ(Eval("old.name"), "Beach.mov");  // nothing rebuilt
    // False here means that not all files were imported, not that nothing changed: Holiday.mov
    // becomes the third item, at index 2, and the rebuild invalidates `old`.
    EXPECT_EQ(Eval("project.importFiles(['" + movie + "', '" + folder.File("missing.mov") + "'])"), "false");
    EXPECT_EQ(Eval("[project.numItems, project.getItemAt(2).name, project.getItemAt(2).clip.hasAudio].join()"),
        "3,Holiday.mov,true");
    EXPECT_EQ(Eval("old.name"), kInvalidObject);
    // A single string is taken like a list of one.
    EXPECT_EQ(Eval("project.importFiles('" + sound + "')"), "true");
    EXPECT_EQ(Eval("project.getItemAt(3).clip.hasVideo"), "false");

    // A name is only ever a file name: nothing runs it or builds another path from it.
    std::string const marker = folder.File("ran");
    EXPECT_EQ(Eval("project.importFiles(['$(touch " + marker + ").mov', '" + folder.File("../x.mov") + "'])"), "false");
    EXPECT_FALSE(std::filesystem::exists(marker));
    // Two items from the fixture and two imported; the refused names added none.
    EXPECT_EQ(Eval("project.numItems"), "4");
}

// A project from a file can hold any keys, also those an import would make up: imported clips
// get keys no other clip has, so the saved project opens again.
TEST_F(ProjectObjectTest, ImportedClipsGetKeysTheProjectDoesNotUseYet)
{
    HostModel& model = HostModel::Instance();
    std::vector<EntryId> planted = {model.NewId(), model.NewId(), model.NewId()};
    EntryId const next = planted.back() + 1;  // the id the first imported clip gets
    // If the planted ids end at 52, the first import gets 53. Then import-53, import-53-2 and
    // import-54 are all taken, which blocks the plain key of both imports and also the first
    // numbered alternative.
    std::vector<std::string> const taken = {"import-" + std::to_string(next), "import-" + std::to_string(next) + "-2",
        "import-" + std::to_string(next + 1)};
    ASSERT_TRUE(model.Edit([&](host::model::ProjectState& state) {
        for (std::size_t i = 0; i < planted.size(); ++i) {
            host::model::MasterClip clip;
            clip.id = planted[i];
            clip.key = taken[i];
            state.masterClips[clip.id] = clip;
            state.project.masterClips.push_back(clip.id);
        }
        return true;
    }));
    // Counted after planting, so the two imports are the sole difference later.
    std::size_t const clips = State().project.masterClips.size();
    EXPECT_EQ(
        Eval("project.importFiles(['" + folder.File("One.mov", true) + "', '" + folder.File("Two.wav", true) + "'])"),
        "true");
    // A set drops duplicates, so its size reaches clips + 2 just when no two clips share a key;
    // one clash would leave it at clips + 1.
    std::set<std::string> keys;
    for (EntryId id : State().project.masterClips)
        keys.insert(State().masterClips.at(id).key);
    EXPECT_EQ(keys.size(), clips + 2);

    std::string const path = folder.File("imported.json");
    EXPECT_EQ(Eval("project.saveAs('" + path + "')"), "true");
    host::model::ProjectState const reopened = host::model::ProjectFile::Read(path, model);
    EXPECT_EQ(reopened.project.masterClips.size(), clips + 2);
}

TEST_F(ProjectObjectTest, TheGoalScreenObjectIsMadeOnceWhileTheGoalScreenShows)
{
    // Null until the goal screen has been shown. Afterwards the same object is returned even when
    // the screen is hidden again, so script may hold on to it.
    EXPECT_EQ(Eval("project.goalScreen === null"), "true");
    TVN::Application::Instance().SetGoalScreenShown(true);
    EXPECT_EQ(Eval("var goal = project.goalScreen; goal !== null"), "true");
    TVN::Application::Instance().SetGoalScreenShown(false);
    EXPECT_EQ(Eval("project.goalScreen === goal"), "true");
}

TEST_F(ProjectObjectTest, TheSequenceIsTheRootBinsFirst)
{
    EXPECT_EQ(Eval("project.sequence.name"), "Main");
    // The one sequence lies inside bin B. The root bin has none of its own, and the lookup does
    // not descend, so asking is an error.
    host::SimulatedHost::OpenProjectText(
        R"({"format": "vn-project", "version": 1, "sequences": [{"name": "Deep"}], "bins": [{"bin": "B", "items": [{"sequence": 0}]}]})");
    ASSERT_TRUE(project->Initialize());
    EXPECT_EQ(Eval("project.sequence"), kBadArguments);
}

TEST_F(ProjectObjectTest, AProjectObjectThatFoundNoProjectHasNoMembersAndSafeForwarders)
{
    // Closed before the new object is made, so its Initialize finds nothing and registers no
    // members. Script therefore sees undefined, and the methods have to be called from C++: counts
    // are 0, changes return false, and lookups by index throw.
    HostModel::Instance().Close();
    boost::intrusive_ptr<KVR::DOM::ProjectObject> unbound(new KVR::DOM::ProjectObject);
    EXPECT_FALSE(unbound->Initialize());
    Publish("unbound", unbound);
    EXPECT_EQ(Eval("typeof unbound.name"), "undefined");
    EXPECT_EQ(unbound->GetNumItems(), 0u);
    EXPECT_EQ(unbound->GetNumBins(), 0u);
    EXPECT_FALSE(unbound->CreateNewBin(u"x"));
    EXPECT_FALSE(unbound->ImportFiles({u"/x.mov"}));
    EXPECT_THROW(unbound->GetItemAt(0), IndexOutOfBoundsException);
    EXPECT_THROW(unbound->GetActiveSequence(), IndexOutOfBoundsException);
    // This object keeps its members from the earlier binding, but they now fail in their own ways:
    // reading the name is an error, while saving returns false.
    EXPECT_EQ(Eval("project.name"), kBadArguments);  // the bound one, now without a project
    EXPECT_EQ(Eval("project.saveAs('x')"), "false");
}

}  // namespace
}  // namespace objectmodeltest
