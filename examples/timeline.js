// ./run.sh examples/timeline.js: a summary of the open project's sequence (the demo project when
// the host is given none): every track with its items, their kinds, times and components.
var project = kod.project;
var sequence = project.sequence;
var lines = ["Sequence \"" + sequence.name + "\" of " + project.name];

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

describeTracks("Video", sequence.numVideoTracks, function (t) { return sequence.getVideoTrackAt(t); });
describeTracks("Audio", sequence.numAudioTracks, function (t) { return sequence.getAudioTrackAt(t); });
lines.push("Narration: " + sequence.getNarrationTrack().name + ", soundtrack: " + sequence.getSoundTrack().name);
lines.join("\n");
