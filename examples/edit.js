// ./run.sh examples/edit.js: adds the first clip of the project's first bin at the end of the first
// video track, trims a second off its end, renames it, moves the playhead to it and returns the
// changed track. Run the host with --save-project FILE to see the edits in the file.
var project = kod.project;
var sequence = project.sequence;
var track = sequence.getVideoTrackAt(0);
var clip = project.getBinAt(0).getItemAt(0);

function lastClip() {
  for (var i = track.numItems - 1; i >= 0; i--)
    if (track.getItemAt(i).type == "Clip") return track.getItemAt(i);
  return null;
}

var end = lastClip().end.secs;
if (!track.addClip(clip, end)) throw new Error("the host did not add " + clip.name);
var added = lastClip();
if (Math.abs(added.start.secs - end) > 0.001) throw new Error("the clip was added at " + added.start.secs);
// Trimming acts on what is selected in the timeline.
if (!added.select()) throw new Error("could not select the new clip");
if (!added.trim(false, -1.0)) throw new Error("trim failed");
if (!added.setName("Beach again")) throw new Error("rename failed");
// Edits change the host's timeline; the script's items show them once the tracks are read again.
sequence.refreshAllTracks();
added = lastClip();
sequence.setCTI(added.start.secs);

var lines = ["Track \"" + track.name + "\" after the edits, playhead at " + sequence.CTI.secs.toFixed(2) + " s"];
for (var i = 0; i < track.numItems; i++) {
  var item = track.getItemAt(i);
  lines.push("  " + item.type + " " + item.start.secs.toFixed(2) + " - " + item.end.secs.toFixed(2) + " s" +
    (item.type == "Clip" ? " " + item.name : ""));
}
lines.join("\n");
