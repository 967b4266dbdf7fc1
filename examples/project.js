// ./run.sh examples/project.js [NEW NAME]: lists the bins and clips of the open project and
// renames the first video track of its active sequence (to %1, or "Pictures"). Run the host with
// --save-project FILE to see the new name in the file.
var project = kod.project;
var lines = ["Project \"" + project.name + "\""];

function listBin(bin, indent) {
  for (var i = 0; i < bin.numItems; i++) {
    var item = bin.getItemAt(i);
    lines.push(indent + item.name + " (" + item.clip.duration.secs.toFixed(1) + " s)");
  }
  for (var s = 0; s < bin.numSequenceItems; s++) lines.push(indent + "sequence " + bin.getSequenceItemAt(s).name);
  for (var b = 0; b < bin.numBins; b++) {
    lines.push(indent + "bin " + bin.getBinAt(b).name);
    listBin(bin.getBinAt(b), indent + "  ");
  }
}

// A project without an active sequence answers "sequence" with error 20.
function activeSequence() {
  try { return project.sequence; } catch (e) { return null; }
}

listBin(project, "  ");
var newName = "%1";
if (newName.charAt(0) == "%") newName = "Pictures";
var sequence = activeSequence();
if (sequence && sequence.numVideoTracks > 0) {
  var track = sequence.getVideoTrackAt(0);
  var oldName = track.name;
  if (!track.setName(newName)) throw new Error("the host refused the name " + newName);
  lines.push("renamed track \"" + oldName + "\" to \"" + track.name + "\"");
} else {
  lines.push("no video track to rename");
}
lines.join("\n");
