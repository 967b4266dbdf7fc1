// ./run.sh examples/edit.js: adds the project's first video clip at the end of the first video
// track, trims a second off its end, renames it, moves the playhead to it and returns the changed
// track. Run the host with --save-project FILE to see the edits in the file.
var project = kod.project;

// A project without an active sequence answers "sequence" with error 20.
function activeSequence() {
  try { return project.sequence; } catch (e) { return null; }
}

// The first clip with video in the bin or below it, or null.
function firstVideoClip(bin) {
  for (var i = 0; i < bin.numItems; i++)
    if (bin.getItemAt(i).clip.hasVideo) return bin.getItemAt(i);
  for (var b = 0; b < bin.numBins; b++) {
    var found = firstVideoClip(bin.getBinAt(b));
    if (found) return found;
  }
  return null;
}

function lastClip(track) {
  for (var i = track.numItems - 1; i >= 0; i--)
    if (track.getItemAt(i).type == "Clip") return track.getItemAt(i);
  return null;
}

function edit(sequence, clip) {
  var track = sequence.getVideoTrackAt(0);
  var last = lastClip(track);
  var end = last ? last.end.secs : 0;
  if (!track.addClip(clip, end)) throw new Error("the host did not add " + clip.name);
  var added = lastClip(track);
  if (Math.abs(added.start.secs - end) > 0.001) throw new Error("the clip was added at " + added.start.secs);
  // Trimming acts on what is selected in the timeline; a clip of a second or less keeps its length.
  if (!added.select()) throw new Error("could not select the new clip");
  if (added.end.secs - added.start.secs > 1 && !added.trim(false, -1.0)) throw new Error("trim failed");
  if (!added.setName(clip.name + " again")) throw new Error("rename failed");
  // Edits change the host's timeline; the script's items show them once the tracks are read again.
  sequence.refreshAllTracks();
  added = lastClip(track);
  sequence.setCTI(added.start.secs);

  var lines = ["Track \"" + track.name + "\" after the edits, playhead at " + sequence.CTI.secs.toFixed(2) + " s"];
  for (var i = 0; i < track.numItems; i++) {
    var item = track.getItemAt(i);
    lines.push("  " + item.type + " " + item.start.secs.toFixed(2) + " - " + item.end.secs.toFixed(2) + " s" +
      (item.type == "Clip" ? " " + item.name : ""));
  }
  return lines.join("\n");
}

var sequence = activeSequence();
var clip = firstVideoClip(project);
if (!sequence || sequence.numVideoTracks == 0) "nothing to edit: the project has no sequence with a video track";
else if (!clip) "nothing to edit: the project has no clip with video";
else edit(sequence, clip);
