// ./run.sh examples/story.js: makes a video story in the host's guided workflow: switches to
// video-story mode, picks a template, fills and arranges its chapters with the project's movies
// and publishes the story to the timeline, after what the lowest tracks hold. Run the host with
// --save-project FILE to see the story's clips in the file (the story itself lives only while
// the host runs).
var project = kod.project;
function check(done, what) { if (!done) throw new Error(what); }

check(project.switchToVideoStoryMode(), "the host did not switch to video-story mode");
var story = project.videoStory;
check(story, "no video-story object in video-story mode");
var templates = story.getVSTemplateList();
check(templates.length > 0, "the host offers no story templates");
check(story.createVideoStory(templates[0]), "no story from " + templates[0]);
check(story.gotoNextStep(), "the workflow did not move on");

// Assets are the project's movies and pictures, by their place in the project; chapters count
// from 0, and a position of -1 is the end.
var assets = story.getNumberOfAssets();
if (assets >= 2) {
  check(story.addAssetToChapter(0, 0, -1) && story.addAssetToChapter(0, 1, -1), "the first chapter took no assets");
  check(story.addChapter(), "no chapter was added");
  var last = story.getNumberOfChapters() - 1;
  check(story.updateChapterTitle(last, "Looking Back"), "the new chapter kept its title");
  check(story.addAssetToChapter(last, 0, -1), "the new chapter took no asset");
  check(story.setChapterVisible(1, false), "the second chapter was not hidden");
  check(story.changeChapterMood(0, 1), "the mood did not change");
  check(story.switchToListView(), "no list view");

  var lines = ["Story from \"" + templates[0] + "\" of " + templates.join(", ") + ": " +
    story.getNumberOfChapters() + " chapters"];
  for (var c = 0; c < story.getNumberOfChapters(); c++)
    lines.push("  chapter " + c + ": " + story.getNumberOfClips(c) + " clips" + (c == 1 ? " (hidden)" : ""));
  check(story.publishToTimeline(), "the story was not published");
  check(story.exitVideoStory(), "the host stayed in video-story mode");

  var sequence = project.sequence;
  sequence.refreshAllTracks();
  var track = sequence.getVideoTrackAt(0);
  var placed = [];
  for (var i = 0; i < track.numItems; i++) {
    var item = track.getItemAt(i);
    if (item.start.secs < 14.99 || item.type == "Empty") continue;
    var what = item.type == "Title" ? "\"" + item.title.getText + "\"" : item.name;
    placed.push(what + " at " + item.start.secs.toFixed(1) + " s");
  }
  check(placed.length == 6, "the timeline holds " + placed.length + " of the story's clips");
  lines.push("On " + track.name + ": " + placed.join(", "));
  lines.join("\n");
} else {
  check(story.exitVideoStory(), "the host stayed in video-story mode");
  "The project offers " + assets + " assets: this story needs two";
}
