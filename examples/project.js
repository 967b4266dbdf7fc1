// ./run.sh examples/project.js [NEW NAME]: lists the bins and clips of the open project and
// renames the first track of its sequence (to %1, or "Pictures"). Run the host with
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

listBin(project, "  ");
var newName = "%1";
if (newName.charAt(0) == "%") newName = "Pictures";
var track = project.sequence.getVideoTrackAt(0);
var oldName = track.name;
if (!track.setName(newName)) throw new Error("the host refused the name " + newName);
lines.push("renamed track \"" + oldName + "\" to \"" + track.name + "\"");
lines.join("\n");
