// ./run.sh examples/titles.js: adds a default title at the playhead and edits it in the titler
// (text, font, size, animation), leaves the titler, opens it again with a double click, adds a
// lower third from a title template file and applies the "Travel" movie theme to the sequence.
// Run the host with --save-project FILE to see the titles (clips with "title" and "titleStyle")
// and the sequence's "movieTheme" in the file; --project FILE opens it again.
var project = kod.project;
function check(done, what) { if (!done) throw new Error(what); }

// A project without an active sequence answers "sequence" with error 20: titles need one.
var sequence = null;
try { sequence = project.sequence; } catch (e) {}
if (sequence) {

  // Titles go at the playhead, on the first video track above the lowest with room there.
  sequence.setCTI(6);
  check(project.addDefaultTitle(), "no default title");
  check(project.inTitleMode(), "the new title is not open in the titler");
  var titler = project.activeTitler;
  check(titler.replaceText("Summer by the Sea"), "the text was not replaced");
  check(titler.setFontName("Serif") && titler.setFontStyle("Bold"), "the font was not set");
  check(titler.setFontSize(64), "the size was not set");
  check(titler.setTextAnimation("Fade In"), "the animation was not set");
  check(project.doneActiveTitler(), "the titler did not close");
  check(!project.inTitleMode(), "the titler is still open");

  // The title is a clip of the timeline now; a double click opens it again.
  function findTitle(text) {
    for (var t = 0; t < sequence.numVideoTracks; t++) {
      var track = sequence.getVideoTrackAt(t);
      for (var i = 0; i < track.numItems; i++) {
        var item = track.getItemAt(i);
        if (item.type == "Title" && item.title.getText == text) return item;
      }
    }
    return null;
  }
  sequence.refreshAllTracks();
  var title = findTitle("Summer by the Sea");
  check(title, "the edited title is not on the timeline");
  check(title.doubleClick() && project.inTitleMode(), "a double click did not open the title");
  check(project.activeTitler.setFontSize(72), "the size was not set");
  check(project.doneActiveTitler(), "the titler did not close");

  // A template file makes a title of its own, at the playhead too; it opens in the titler.
  sequence.setCTI(11);
  check(project.addTitleTemplate("examples/title-templates/lower-third.json"), "the template was not added");
  check(project.activeTitler.replaceText("Anna and Ben") && project.doneActiveTitler(), "the titler did not close");
  check(!project.addTitleTemplate("examples/title-templates/missing.json"), "a missing template was added");

  // The theme puts its titles at the start and over the end, and its transition on the cuts
  // that have none: one more clip at the end of the lowest track makes a cut, and one more video
  // track gives the opening title room.
  var lowest = sequence.getVideoTrackAt(0);
  var bin = project.numBins > 0 && project.getBinAt(0).numItems > 1 ? project.getBinAt(0) : project;
  check(lowest.addClip(bin.getItemAt(bin.numItems > 1 ? 1 : 0), 15), "the clip was not added");
  check(sequence.addTracks(1, 0, 0), "no track was added");
  var result = document.applyMovieTheme(0, 0, 1, "", 1, 1, 1, 1, 0, 50, "Our Summer", "The End", 0, [], "Travel");
  check(result == "Success", "the theme was not applied: " + result);
  sequence.refreshAllTracks();
  check(findTitle("Our Summer") && findTitle("The End"), "the theme's titles are not on the timeline");

  var lines = [];
  for (var t = 0; t < sequence.numVideoTracks; t++) {
    var track = sequence.getVideoTrackAt(t);
    var items = [];
    for (var i = 0; i < track.numItems; i++) {
      var item = track.getItemAt(i);
      if (item.type == "Empty") continue;
      var what = item.type == "Title" ? "\"" + item.title.getText + "\"" : item.type == "Clip" ? item.name : item.type;
      items.push(what + " " + item.start.secs.toFixed(1) + "-" + item.end.secs.toFixed(1) + " s");
    }
    lines.push(track.name + ": " + items.join(", "));
  }
  lines.join("\n");
} else {
  project.name + " has no active sequence";
}
