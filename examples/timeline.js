// ./run.sh examples/timeline.js: a summary of the open project's sequence (the demo project when
// the host is given none): every track with its items, their kinds, times and components.
var project = kod.project;

function seconds(time) { return time.secs.toFixed(2) + " s"; }

function describeItem(item) {
  var text = item.type + " " + seconds(item.start) + " - " + seconds(item.end);
  if (item.type == "Empty" || item.type == "Transition") return text;
  text += " " + item.name;
  var names = [];
  for (var c = 0; c < item.numComponents; c++) names.push(item.getComponentAt(c).name);
  if (names.length) text += " [" + names.join(", ") + "]";
  return text;
}

function describeTracks(label, count, trackAt) {
  for (var t = 0; t < count; t++) {
    var track = trackAt(t);
    lines.push(label + " track \"" + track.name + "\", " + track.numItems + " items");
    for (var i = 0; i < track.numItems; i++) lines.push("  " + describeItem(track.getItemAt(i)));
  }
}

// A sequence without a narration track (or soundtrack) answers with a track object that stands
// for no track: reading its name fails with error 20.
function trackName(track) {
  try { return "\"" + track.name + "\""; } catch (e) { return "none"; }
}

// A project without an active sequence answers "sequence" with error 20.
var sequence = null;
try { sequence = project.sequence; } catch (e) {}
var lines = [];
if (sequence) {
  lines.push("Sequence \"" + sequence.name + "\" of " + project.name);
  describeTracks("Video", sequence.numVideoTracks, function (t) { return sequence.getVideoTrackAt(t); });
  describeTracks("Audio", sequence.numAudioTracks, function (t) { return sequence.getAudioTrackAt(t); });
  lines.push("Narration: " + trackName(sequence.getNarrationTrack()) + ", soundtrack: " + trackName(sequence.getSoundTrack()));
} else {
  lines.push(project.name + " has no active sequence");
}
lines.join("\n");
