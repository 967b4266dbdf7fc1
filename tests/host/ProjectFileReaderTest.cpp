// The project-file reader against files that are wrong or hostile: every one is refused with a
// ProjectFileError that names the place, within a bounded time, and never taken in part.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "kelmediatypes/FrameRate.h"
#include "model/HostModel.h"
#include "ScratchFolder.h"
#include "model/ProjectFile.h"

namespace {

using host::model::HostModel;
using host::model::ProjectFile;
using host::model::ProjectFileError;

using hosttest::ScratchFolder;

// What reading the text says: "" when it loads, the error's text when it is refused.
std::string ParseError(std::string const& text)
{
    // The parsed state is dropped at once, since callers want only the outcome. Just
    // ProjectFileError is turned into text; an exception of another type passes through, so it
    // cannot be mistaken for an orderly refusal.
    try {
        ProjectFile::Parse(text, HostModel::Instance());
        return "";
    } catch (ProjectFileError const& error) {
        return error.what();
    }
}

// The same for a path instead of a text. Going through Read brings in the checks on the file
// itself, such as its kind and its size, whose messages name the path rather than a place in the
// document.
std::string ReadError(std::string const& path)
{
    try {
        ProjectFile::Read(path, HostModel::Instance());
        return "";
    } catch (ProjectFileError const& error) {
        return error.what();
    }
}

// Runs the check in a child process that is killed after the given seconds, so a check that hangs
// (or overflows the stack) fails the test instead of holding it up: its text, or what went wrong.
std::string InChild(std::function<std::string()> const& check, unsigned seconds = 20)
{
    // The array hides the function of the same name, which is why the call below is written
    // ::pipe.
    int pipe[2];
    if (::pipe(pipe) != 0)
        return "no pipe";
    // The child works on a copy of this process's memory, so it sees what the check captured, even
    // by reference, while nothing it does to the shared HostModel reaches the parent. The check's
    // text comes back through the pipe and the outcome through the exit status.
    pid_t const child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        ::alarm(seconds);
        // The alarm is already running here. SIGALRM's default action ends the process, so even a
        // check stuck in a blocking open is stopped without its help.
        std::string const text = check();
        // A short or failed write must not pass for the whole text, so it turns into exit status
        // 1. The child leaves by _exit, which skips static destructors and exit handlers and keeps
        // it from returning into the test runner and going on with the remaining tests as a second
        // process.
        ssize_t const written = ::write(pipe[1], text.data(), text.size());
        ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    ::close(pipe[1]);
    // The parent has closed its own copy of the write end by now. With that copy open, the read
    // below would never report the end of the data, even after the child is gone.
    std::string text;
    char buffer[4096];
    // The pipe is drained before waitpid is called. The other way round, a text larger than the
    // pipe's buffer would block the child in write while the parent waits for it to exit. The loop
    // ends when read returns 0, once the child's end is closed, or a negative count on an error.
    for (ssize_t count; (count = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(count));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A signal is looked at first because a killed child has no exit status to read. The alarm
    // becomes "timed out"; a stack overflow usually arrives as a segmentation fault and is
    // reported by its signal number.
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGALRM ? "timed out" : "killed by signal " + std::to_string(WTERMSIG(status));
    // Text received from a child that did not exit with 0 is dropped, since it may be incomplete.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "child failed";
}

// Wraps members in a document with a valid header, so that the reader gets as far as the members
// under test. Project("") is the smallest such document. Members are appended after the header, so
// a text with its own "version" gives that name twice; the cases below that do so expect the
// second one to count.
std::string Project(std::string const& members)
{
    // The comma is added only when members follow, because a trailing comma is not valid JSON. For
    // example, the member "name": 5 gives {"format": "vn-project", "version": 1, "name": 5}.
    return R"({"format": "vn-project", "version": 1)" + (members.empty() ? "" : ", " + members) + "}";
}
// A project with clip "a" and one sequence whose first video track holds the items.
std::string WithItems(std::string const& items)
{
    // The places in errors about these items begin with sequences[0].videoTracks[0].items[N],
    // where N is the position in the text passed in. Clip "a" exists, so an item can refer to it
    // without a further error.
    return Project(
        R"("clips": [{"key": "a", "media": [{"path": "a.mov"}]}], "sequences": [{"videoTracks": [{"items": [)" + items
        + "]}]}]");
}
// A sequence of two clip items on one video track (listed latest first), with the selection.
std::string WithSelection(std::string const& selection)
{
    // Item 0 runs from 10 to 20 and item 1 from 0 to 10. Because the listed order is the reverse
    // of the time order, an index resolved after sorting would pick the wrong item and be noticed.
    return Project(R"("clips": [{"key": "a", "media": [{"path": "a.mov"}]}], "sequences": [{"videoTracks":
        [{"items": [{"clip": "a", "start": 10, "end": 20}, {"clip": "a", "start": 0, "end": 10}]}],
        "selection": [)"
        + selection + "]}]");
}
// A video clip and an audio clip (then a gap) of one sequence, with the links.
std::string WithLinks(std::string const& links)
{
    // Audio item 1 is the gap: an index that exists but is no clip. That lets a case tell "names
    // no clip" from an index beyond the end of the track.
    return Project(R"("clips": [{"key": "a", "media": [{"path": "a.mov"}]}], "sequences": [{"videoTracks":
        [{"items": [{"clip": "a", "start": 0, "end": 10}]}], "audioTracks": [{"items": [{"clip": "a", "start": 0,
        "end": 10}, {"kind": "gap", "start": 10, "end": 20}]}], "links": [)"
        + links + "]}]");
}
// The same with one clip item whose first component has the parameters.
std::string WithParams(std::string const& params)
{
    // The item gives no start or end. The reader accepts that, so the parameters are all that a
    // case built here puts to the test.
    return WithItems(R"({"clip": "a", "components": [{"params": [)" + params + "]}]}");
}
// The key is already given, so the check for a missing key does not hide the member under test.
// The members must not be empty, because the comma before them is fixed.
std::string WithClip(std::string const& members)
{
    return Project(R"("clips": [{"key": "a", )" + members + "}]");
}
// Unlike the helpers above, this takes the whole value and not just its contents, so a case can
// also pass something that is no object, such as [].
std::string WithCatalogue(std::string const& catalogue)
{
    return Project(R"("catalogue": )" + catalogue);
}

// Builds bins that each hold one bin, the innermost with an empty list. A depth of 2 gives "bins":
// [{"bin": "b", "items": [{"bin": "b", "items": []}]}]. Each bin costs two JSON levels, a list and
// an object; the document and the innermost list add two more, so a depth of 256 makes 514 levels
// and a depth of 600 makes 1202.
std::string NestedBins(std::size_t depth)
{
    std::string text = R"("bins": )";
    for (std::size_t i = 0; i < depth; ++i)
        text += R"([{"bin": "b", "items": )";
    text += "[]";
    // Closes exactly as many objects and lists as the first loop opened, so the text is
    // well-formed at any depth and only its depth can be refused.
    for (std::size_t i = 0; i < depth; ++i)
        text += "}]";
    return Project(text);
}

// One large table for the reader's messages. A message has to carry the path to the wrong value,
// with list positions counted from 0 as the file lists them, and the rule it broke. Many rows give
// only the end of the path and the start of the rule, enough to tell the refusal from others; a
// change to the wording of a message has to be made here too.
TEST(ProjectFileReaderTest, EveryWrongValueIsRefusedWithItsPlace)
{
    struct Case {
        std::string text;
        std::string error;  // found in the error's text, which starts with "project file: "
    };
    // Times are signed 64-bit ticks that may not be negative. The upper bound is the largest such
    // number, so 9223372036854775808 is the first value refused, and 18446744073709551615 must not
    // wrap round to -1.
    std::string const kTimeRange = ": must be a whole number from 0 to 9223372036854775807";
    // Several numbers are picked because a narrowing cast would hide them: 4294967296 is 2^32 and
    // 1099511627776 is 2^40, and both become 0 when cut to 32 bits. Catalogue ids are member
    // names, so "01" and " 1" are refused although a lenient conversion would read them as 1.
    // Overlap is judged in time order but reported by file position: with 5 to 15 listed before 0
    // to 10, the error is at items[0] and points to items[1]. Transitions are compared with each
    // other, so 8 to 12 may cross the cut at 10, but 11 to 13 after it is refused.
    std::vector<Case> const cases = {
        // Values of the wrong type.
        {R"({"format": 1, "version": 1})", "project file: format: must be \"vn-project\""},
        {R"({"format": null, "version": 1})", "format: must be \"vn-project\""},
        {R"({"format": ["vn-project"], "version": 1})", "format: must be \"vn-project\""},
        {R"({"format": {"a": 1}})", "format: must be \"vn-project\""},
        {R"({"format": "vn-project", "version": "1"})", "version: must be 1"},
        {R"({"format": "vn-project", "version": 1.0})", "version: must be 1"},
        {"[]", "project file: the document must be an object"},
        {Project(R"("name": 5)"), "project file: name: must be a text"},
        {Project(R"("settings": [])"), "settings: must be a text"},
        {Project(R"("clips": {})"), "project file: clips: must be a list"},
        {Project(R"("clips": [5])"), "clips[0]: must be an object"},
        {Project(R"("clips": [{"key": 5}])"), "clips[0].key: must be a text"},
        {WithClip(R"("name": null)"), "clips[0].name: must be a text"},
        {WithClip(R"("media": [{"path": 1}])"), "clips[0].media[0].path: must be a text"},
        {WithClip(R"("media": [{"title": null}])"), "clips[0].media[0].title: must be a text"},
        {WithClip(R"("media": [3])"), "clips[0].media[0]: must be an object"},
        {WithClip(R"("video": 5)"), "clips[0].video: must be an object or null"},
        {WithClip(R"("audio": [])"), "clips[0].audio: must be an object or null"},
        {WithClip(R"("video": {"width": "1920"})"), "clips[0].video.width: must be a whole number"},
        {WithClip(R"("video": {"height": 1080.5})"), "clips[0].video.height: must be a whole number"},
        {WithClip(R"("video": {"frameRate": [25]})"), "clips[0].video.frameRate: must be [frames, seconds]"},
        {WithClip(R"("video": {"frameRate": "25"})"), "clips[0].video.frameRate: must be [frames, seconds]"},
        {WithClip(R"("video": {"frameRate": [25.5, 1]})"), "clips[0].video.frameRate.frames: must be a whole number"},
        {WithClip(R"("audio": {"sampleRate": [48000, null]})"), "clips[0].audio.sampleRate.seconds: must be a whole"},
        {WithClip(R"("still": "yes")"), "clips[0].still: must be true or false"},
        {WithClip(R"("duration": "10")"), "clips[0].duration: must be a whole number"},
        {WithClip(R"("videoIn": true)"), "clips[0].videoIn: must be a whole number"},
        {WithClip(R"("mediaId": "1")"), "clips[0].mediaId: must be a whole number"},
        {WithClip(R"("analyzed": "Motion")"), "clips[0].analyzed: must be a list"},
        {WithClip(R"("analyzed": [1])"), "clips[0].analyzed[0]: must be a text"},
        {Project(R"("sequences": [[]])"), "sequences[0]: must be an object"},
        {Project(R"("sequences": [{"name": 1}])"), "sequences[0].name: must be a text"},
        {Project(R"("sequences": [{"guid": 5}])"), "sequences[0].guid: must be a text"},
        {Project(R"("sequences": [{"guid": "x"}])"), "sequences[0].guid: is no GUID"},
        {WithItems(R"({"clip": "a", "smartTrimSections": [{"start": 5, "end": 4}]})"),
            "items[0].smartTrimSections[0].end: lies before the start"},
        {WithItems(R"({"clip": "a", "smartTrimSections": [{"start": 5}, {"start": 4}]})"),
            "items[0].smartTrimSections[1].start: must not lie before the start of the section before it"},
        {WithItems(R"({"clip": "a", "trackedObjects": [{"frames": [{"frame": 1, "rect": [0, 0, 1]}]}]})"),
            "items[0].trackedObjects[0].frames[0].rect: must be [x, y, width, height]"},
        {WithItems(R"({"clip": "a", "trackedObjects": [{"frames": [{"frame": 1, "rect": [0, 0, 1, 1e39]}]}]})"),
            "items[0].trackedObjects[0].frames[0].rect.height: is too large for a single-precision number"},
        {WithItems(R"({"clip": "a", "trackedObjects": [{"frames": [{"frame": 1, "rect": [0, 0, 1, 1]},
            {"frame": 1, "rect": [0, 0, 1, 1]}]}]})"),
            "items[0].trackedObjects[0].frames[1].frame: is given twice"},
        {WithItems(R"({"clip": "a", "trackedObjects": [{"attachments": [{"clip": "b"}]}]})"),
            "items[0].trackedObjects[0].attachments[0].clip: names no clip of the project"},
        {WithItems(R"({"clip": "a", "speed": 0})"), "items[0].speed: must be a number above 0"},
        {WithItems(R"({"clip": "a", "speed": true})"), "items[0].speed: must be a number above 0"},
        {WithItems(R"({"clip": "a", "mediaIn": -1})"), "items[0].mediaIn: must be a whole number"},
        {WithSelection(R"({"videoTrack": 1, "item": 0})"), "selection[0].videoTrack: names no track"},
        {WithSelection(R"({"videoTrack": 0, "item": 2})"), "selection[0].item: names no item of the track"},
        {WithSelection(R"({"videoTrack": 0})"), "selection[0].item: is missing"},
        {WithSelection(R"({"item": 0})"), "selection[0]: must name a videoTrack or an audioTrack"},
        {WithSelection(R"({"videoTrack": 0, "audioTrack": 0, "item": 0})"), "selection[0]: must name a videoTrack"},
        {WithSelection(R"({"videoTrack": 0, "item": 1}, {"videoTrack": 0, "item": 1})"),
            "selection[1]: names an item selected before"},
        {Project(R"("sequences": [{"workArea": {"in": 5, "out": 4}}])"),
            "sequences[0].workArea.out: lies before the in point"},
        {Project(R"("sequences": [{"workArea": {"in": -1}}])"), "sequences[0].workArea.in: must be a whole number"},
        {Project(R"("sequences": [{"renderSegments": [{"kind": "red"}]}])"),
            "sequences[0].renderSegments[0].kind: must be one of \"empty\", \"bar\""},
        {Project(R"("sequences": [{"renderSegments": [{}, 3]}])"), "sequences[0].renderSegments[1]: must be an object"},
        {Project(R"("sequences": [{"editingMode": "x"}])"), "sequences[0].editingMode: is no GUID"},
        {Project(R"("sequences": [{"frameSize": [1920]}])"), "sequences[0].frameSize: must be [width, height]"},
        {Project(R"("sequences": [{"pixelAspectRatio": [1, 4294967296]}])"),
            "sequences[0].pixelAspectRatio.second: must be a whole number from 0 to 4294967295"},
        {Project(R"("sequences": [{"previewPreset": {"path": 1}}])"), "sequences[0].previewPreset.path: must be a text"},
        {Project(R"("sequences": [{"audioTracks": [{"submix": 1}]}])"),
            "sequences[0].audioTracks[0].submix: must be true or false"},
        {Project(R"("sequences": [{"videoFrameRate": {}}])"), "sequences[0].videoFrameRate: must be [frames, seconds]"},
        {Project(R"("sequences": [{"playerPosition": "0"}])"), "sequences[0].playerPosition: must be a whole number"},
        {Project(R"("sequences": [{"videoTracks": {}}])"), "sequences[0].videoTracks: must be a list"},
        {Project(R"("sequences": [{"audioTracks": [null]}])"), "sequences[0].audioTracks[0]: must be an object"},
        {Project(R"("sequences": [{"audioTracks": [{"role": 1}]}])"),
            "sequences[0].audioTracks[0].role: must be one of \"none\", \"narration\", \"soundtrack\""},
        {Project(R"("sequences": [{"audioTracks": [{"channels": null}]}])"), "audioTracks[0].channels: must be one of"},
        {Project(R"("sequences": [{"audioTracks": [{"autoDuck": false}]}])"),
            "audioTracks[0].autoDuck: must be a whole number"},
        {Project(R"("sequences": [{"audioTracks": [{"components": [7]}]}])"),
            "audioTracks[0].components[0]: must be an"},
        {WithItems("1"), "videoTracks[0].items[0]: must be an object"},
        {WithItems(R"({"kind": true, "clip": "a"})"), "items[0].kind: must be one of \"gap\", \"clip\""},
        {WithItems(R"({"kind": 1.5, "clip": "a"})"), "items[0].kind: must be a whole number"},
        {WithItems(R"({"clip": "a", "start": "0"})"), "items[0].start: must be a whole number"},
        {WithItems(R"({"clip": "a", "end": null})"), "items[0].end: must be a whole number"},
        {WithItems(R"({"clip": "a", "mediaType": 5})"), "items[0].mediaType: must be a text"},
        {WithItems(R"({"clip": "a", "mediaType": "picture"})"), "items[0].mediaType: must be video, audio or a GUID"},
        {WithItems(R"({"clip": 5})"), "sequences[0].videoTracks[0].items[0].clip: must be a text"},
        {WithItems(R"({"clip": "a", "name": 5})"), "items[0].name: must be a text"},
        {WithItems(R"({"clip": "a", "autoEditMovie": 1})"), "items[0].autoEditMovie: must be true or false"},
        {WithItems(R"({"clip": "a", "smartTrim": "true"})"), "items[0].smartTrim: must be true or false"},
        {WithItems(R"({"clip": "a", "components": {}})"), "items[0].components: must be a list"},
        {WithItems(R"({"clip": "a", "components": [{"name": 1}]})"), "items[0].components[0].name: must be a text"},
        {WithItems(R"({"clip": "a", "components": [{"id": "7"}]})"), "items[0].components[0].id: must be a whole"},
        {WithItems(R"({"clip": "a", "components": [{"params": {}}]})"), "components[0].params: must be a list"},
        {WithParams("[]"), "components[0].params[0]: must be an object"},
        {WithParams(R"({"name": 1})"), "params[0].name: must be a text"},
        {WithParams(R"({"type": "slider"})"), "params[0].type: must be a whole number"},
        {WithParams(R"({"value": "x"})"), "params[0].value: must be a number, true or false, or a list of numbers"},
        {WithParams(R"({"value": [1, "x"]})"), "params[0].value: must be a list of numbers"},
        {WithParams(R"({"value": null})"), "params[0].value: must be a number"},
        {WithParams(R"({"keyframes": {}})"), "params[0].keyframes: must be a list"},
        {WithParams(R"({"keyframes": [5]})"), "params[0].keyframes[0]: must be an object"},
        {WithParams(R"({"keyframes": [{"time": "0", "value": 1}]})"), "keyframes[0].time: must be a whole number"},
        {WithParams(R"({"keyframes": [{"value": 1, "interpolation": 0}]})"),
            "keyframes[0].interpolation: must be one of \"linear\", \"hold\""},
        {Project(R"("bins": {})"), "project file: bins: must be a list"},
        {Project(R"("bins": [1])"), "bins[0]: must be an object"},
        {Project(R"("clips": [{"key": "a"}], "bins": [{"clip": 1}])"), "bins[0].clip: must be a text"},
        {Project(R"("sequences": [{}], "bins": [{"sequence": "0"}])"), "bins[0].sequence: must be a whole number"},
        {Project(R"("bins": [{"bin": 1}])"), "bins[0].bin: must be a text"},
        {Project(R"("bins": [{"bin": "b", "items": {}}])"), "bins[0].items: must be a list"},
        {Project(R"("bins": [{"other": null}])"), "bins[0].other: must be a text"},
        {Project(R"("sequences": [{}], "activeSequence": "0")"), "activeSequence: must be a whole number"},
        {Project(R"("modules": {})"), "project file: modules: must be a list"},
        {Project(R"("modules": [{"kind": "filter"}])"), "modules[0].kind: must be one of \"videoFilter\""},
        {Project(R"("modules": [{"channels": [1]}])"), "modules[0].channels[0]: must be one of \"mono\""},
        {Project(R"("modules": [{"params": [{"value": {}}]}])"), "modules[0].params[0].value: must be a number"},
        {WithCatalogue("[]"), "project file: catalogue: must be an object"},
        {WithCatalogue(R"({"tags": []})"), "catalogue.tags: must be an object"},
        {WithCatalogue(R"({"tags": {"1": 2}})"), "catalogue.tags.1: must be a text"},
        {WithCatalogue(R"({"media": {"1": []}})"), "catalogue.media.1: must be an object"},
        {WithCatalogue(R"({"media": {"1": {"tags": ["x"]}}})"), "catalogue.media.1.tags[0]: must be a whole number"},
        {WithCatalogue(R"({"media": {"1": {"xmp": 1}}})"), "catalogue.media.1.xmp: must be a text"},
        {Project(R"("analysisFilters": "Motion")"), "analysisFilters: must be a list"},
        {Project(R"("analysisFilters": [null])"), "analysisFilters[0]: must be a text"},
        // Numbers out of range: refused, never wrapped or cut.
        {WithItems(R"({"clip": "a", "start": 18446744073709551615, "end": 18446744073709551615})"),
            "items[0].start" + kTimeRange},
        {WithItems(R"({"clip": "a", "start": -1})"), "items[0].start" + kTimeRange},
        {WithItems(R"({"clip": "a", "start": 0, "end": -5})"), "items[0].end" + kTimeRange},
        {WithItems(R"({"clip": "a", "end": 9223372036854775808})"), "items[0].end" + kTimeRange},
        {WithItems(R"({"kind": 1099511627776})"),
            "items[0].kind: must be a whole number from -2147483648 to 2147483647"},
        {WithItems(R"({"kind": -2147483649})"), "items[0].kind: must be a whole number from -2147483648"},
        {WithClip(R"("video": {"width": -1})"), "clips[0].video.width: must be a whole number from 1 to 2147483647"},
        {WithClip(R"("video": {"width": 0})"), "clips[0].video.width: must be a whole number from 1 to 2147483647"},
        {WithClip(R"("video": {"height": 4294967296})"), "clips[0].video.height: must be a whole number from 1"},
        {WithClip(R"("video": {"frameRate": [0, 1]})"), "frameRate.frames: must be a whole number from 1 to"},
        {WithClip(R"("video": {"frameRate": [25, -1]})"), "frameRate.seconds: must be a whole number from 1 to"},
        {WithClip(R"("video": {"frameRate": [1, 9223372036854775807]})"), "clips[0].video.frameRate: is too slow"},
        {WithClip(R"("duration": -1)"), "clips[0].duration" + kTimeRange},
        {WithClip(R"("duration": 10, "videoIn": 11)"), "clips[0].videoIn: must be a whole number from 0 to 10"},
        {WithClip(R"("duration": 10, "audioOut": -1)"), "clips[0].audioOut: must be a whole number from 0 to 10"},
        {WithClip(R"("mediaId": -1)"), "clips[0].mediaId: must be a whole number from 0 to 4294967295"},
        {WithClip(R"("mediaId": 4294967296)"), "clips[0].mediaId: must be a whole number from 0 to 4294967295"},
        {Project(R"("sequences": [{"playerPosition": -1}])"), "sequences[0].playerPosition" + kTimeRange},
        {Project(R"("sequences": [{"dvd": []}])"), "sequences[0].dvd: must be an object"},
        {WithLinks("[]"), "sequences[0].links[0]: must be an object"},
        {WithLinks("{}"), "sequences[0].links[0].videoTrack: is missing"},
        {WithLinks(R"({"videoTrack": 1})"), "links[0].videoTrack: names no track of the sequence"},
        {WithLinks(R"({"videoTrack": 0, "videoItem": 0, "audioTrack": 0, "audioItem": 1})"),
            "links[0].audioItem: names no clip"},
        {WithLinks(R"({"videoTrack": 0, "videoItem": 0, "audioTrack": 0, "audioItem": 0},
            {"videoTrack": 0, "videoItem": 0, "audioTrack": 0, "audioItem": 0})"),
            "links[1].videoItem: names a clip linked before"},
        {Project(R"("sequences": [{"dvd": {"markers": [{"time": -1}]}}])"), "dvd.markers[0].time" + kTimeRange},
        {Project(R"("sequences": [{"dvd": {"markers": [{"kind": -1}]}}])"),
            "dvd.markers[0].kind: must be a whole number from 0 to 4294967295"},
        {Project(R"("sequences": [{"dvd": {"markers": [{"value": "x"}]}}])"), "dvd.markers[0].value: must be a number"},
        {Project(R"("sequences": [{"audioTracks": [{"autoDuck": -1}]}])"),
            "audioTracks[0].autoDuck: must be a whole number from 0 to 2147483647"},
        {Project(R"("sequences": [{"audioTracks": [{"autoDuck": 4294967295}]}])"), "autoDuck: must be a whole number"},
        {WithItems(R"({"clip": "a", "components": [{"id": 4294967296}]})"),
            "components[0].id: must be a whole number from 0 to 4294967295"},
        {WithParams(R"({"type": 2147483648})"), "params[0].type: must be a whole number from -2147483648 to"},
        {WithParams(R"({"keyframes": [{"time": -1, "value": 0}]})"), "keyframes[0].time" + kTimeRange},
        {WithCatalogue(R"({"media": {"1": {"tags": [1099511627776]}}})"),
            "catalogue.media.1.tags[0]: must be a whole number from 0 to 4294967295"},
        {WithCatalogue(R"({"media": {"1": {"tags": [-1]}}})"), "catalogue.media.1.tags[0]: must be a whole number"},
        {WithCatalogue(R"({"tags": {"1099511627776": "Sea"}})"), "catalogue.tags.1099511627776: must be named by"},
        {WithCatalogue(R"({"tags": {"4294967296": "Sea"}})"), "catalogue.tags.4294967296: must be named by"},
        {WithCatalogue(R"({"tags": {"01": "Sea"}})"), "catalogue.tags.01: must be named by"},
        {WithCatalogue(R"({"tags": {"-1": "Sea"}})"), "catalogue.tags.-1: must be named by"},
        {WithCatalogue(R"({"tags": {" 1": "Sea"}})"), "catalogue.tags. 1: must be named by"},
        {WithCatalogue(R"({"tags": {"": "Sea"}})"), "catalogue.tags.: must be named by"},
        {WithCatalogue(R"({"media": {"x": {}}})"), "catalogue.media.x: must be named by"},
        {Project(R"("sequences": [{}], "activeSequence": -1)"), "activeSequence: must be a whole number from 0"},
        {Project(R"("version": 18446744073709551617)"), "version: is a whole number beyond 64 bits"},
        {WithItems(R"({"clip": "a", "start": 0, "end": 1}, {"clip": "a", "start": 1, "end": 99999999999999999999})"),
            "sequences[0].videoTracks[0].items[1].end: is a whole number beyond 64 bits"},
        {Project(R"("version": 18446744073709551615)"), "version: must be 1"},
        // Fields that must be there.
        {R"({"version": 1})", "project file: format: must be \"vn-project\""},
        {Project(R"("clips": [{"name": "x"}])"), "clips[0].key: is missing"},
        {Project(R"("clips": [{"key": ""}])"), "clips[0].key: is missing"},
        {WithItems(R"({"start": 0, "end": 10})"), "sequences[0].videoTracks[0].items[0].clip: is missing"},
        {WithItems(R"({"kind": "clip"})"), "items[0].clip: is missing"},
        {WithItems(R"({"kind": 1})"), "items[0].clip: is missing"},
        {WithItems("{}"), "items[0].clip: is missing"},
        {WithParams(R"({"keyframes": [{"time": 0}]})"), "keyframes[0].value: is missing"},
        {Project(R"("bins": [{}])"), "bins[0]: must name a clip, a sequence, a bin or an other item"},
        // References to nothing.
        {WithItems(R"({"clip": "b"})"), "items[0].clip: names no clip of the project"},
        {Project(R"("clips": [{"key": "a"}], "bins": [{"clip": "A"}])"), "bins[0].clip: names no clip of the project"},
        {Project(R"("sequences": [{}], "bins": [{"sequence": 1}])"), "bins[0].sequence: names no sequence"},
        {Project(R"("bins": [{"bin": "b", "items": [{"sequence": 0}]}])"), "bins[0].items[0].sequence: names no seq"},
        {Project(R"("sequences": [{}], "activeSequence": 1)"), "activeSequence: names no sequence"},
        {Project(R"("activeSequence": 0)"), "activeSequence: names no sequence"},
        {Project(R"("clips": [{"key": "a"}, {"key": "a"}])"), "clips[1].key: is used twice"},
        // Times of a track.
        {WithItems(R"({"clip": "a", "start": 5, "end": 1})"), "items[0].end: lies before the start"},
        {WithItems(R"({"clip": "a", "start": 0, "end": 10}, {"clip": "a", "start": 5, "end": 15})"),
            "items[1].start: must not lie before the end of the item before it (items[0] ends at 10)"},
        {WithItems(R"({"clip": "a", "start": 5, "end": 15}, {"clip": "a", "start": 0, "end": 10})"),
            "items[0].start: must not lie before the end of the item before it (items[1] ends at 10)"},
        {WithItems(R"({"clip": "a", "start": 0, "end": 10}, {"kind": "gap", "start": 4, "end": 4})"),
            "items[1].start: must not lie before the end of the item before it"},
        {WithItems(R"({"clip": "a", "start": 0, "end": 10}, {"kind": "gap", "start": 0, "end": 10})"),
            "items[1].start: must not lie before the end of the item before it (items[0] ends at 10)"},
        {WithItems(R"({"clip": "a", "start": 0, "end": 10}, {"clip": "a", "start": 10, "end": 20},
            {"kind": "transition", "start": 8, "end": 12}, {"kind": "transition", "start": 11, "end": 13})"),
            "items[3].start: must not lie before the end of the transition before it (items[2] ends at 12)"},
    };
    for (Case const& c : cases) {
        // A text that loads by mistake gives an empty error here, in which no expected text can be
        // found, so wrongly accepted input fails the same check as a wrong message.
        std::string const error = ParseError(c.text);
        // EXPECT rather than ASSERT, so one run lists each row that is off, with its input, what
        // was said and what was wanted.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\nsaid: " << error << "\nnot: " << c.error;
    }
}

// The counterpart of the table of refusals: values on the last allowed step must load and survive
// being written. A bound tightened by one in the reader, or a number that loses digits in the
// writer, shows up here.
TEST(ProjectFileReaderTest, ValuesAtTheEdgesOfTheirRangesLoadAndReadBackTheSame)
{
    // The rows also record what is tolerated. An item may leave out its end, and two such items
    // may both start at 2. Sections of a smart trim may share a start, though a later one may not
    // start earlier. A render segment may end before it starts (9 to 3), unlike an item or the
    // work area. The rate [1, 36000000] makes a frame last 254016000000 * 36000000 =
    // 9144576000000000000 ticks, just under the largest 64-bit time; 3.4e38 still fits a
    // single-precision number where 1e39 does not.
    std::vector<std::string> const texts = {
        WithItems(R"({"clip": "a", "start": 9223372036854775807})"),
        WithItems(R"({"clip": "a", "start": 0, "end": 10}, {"clip": "a", "start": 10, "end": 20})"),
        // Listed out of time order, and items of no length at a cut.
        WithItems(R"({"clip": "a", "start": 10, "end": 20}, {"clip": "a", "start": 0, "end": 10},
            {"kind": "gap", "start": 10, "end": 10}, {"kind": "gap", "start": 20, "end": 20})"),
        // A transition lies over the cut between two items.
        WithItems(R"({"clip": "a", "start": 0, "end": 10}, {"kind": "transition", "start": 8, "end": 12},
            {"clip": "a", "start": 10, "end": 20}, {"kind": "transition", "start": 18, "end": 22})"),
        // Kinds the host has no name for are kept.
        WithItems(R"({"kind": 5, "start": 0, "end": 1}, {"kind": -1, "start": 1, "end": 2},
            {"kind": -2147483648, "start": 2}, {"kind": 2147483647, "start": 2})"),
        WithClip(R"("video": {"width": 2147483647, "height": 1, "frameRate": [9223372036854775807, 1]},
            "audio": {"sampleRate": [1, 36000000]}, "mediaId": 4294967295, "duration": 9223372036854775807,
            "videoIn": 9223372036854775807, "videoOut": 0, "audioIn": 0)"),
        WithClip(R"("video": null, "audio": null, "duration": 0, "audioIn": 0, "audioOut": 0)"),
        WithParams(R"({"type": -2147483648, "value": 18446744073709551615},
            {"type": 2147483647, "value": [-1e308, 5e-324, -0.0]},
            {"keyframes": [{"time": 0, "value": true}, {"time": 9223372036854775807, "value": []}]})"),
        WithItems(R"({"clip": "a", "components": [{"id": 0}, {"id": 4294967295}]})"),
        Project(R"("sequences": [{"playerPosition": 9223372036854775807, "audioTracks": [{"autoDuck": 2147483647}]}],
            "activeSequence": null)"),
        WithCatalogue(R"({"tags": {"0": "Zero", "4294967295": "Last"},
            "media": {"0": {"tags": [0, 4294967295]}, "4294967295": {}}})"),
        NestedBins(ProjectFile::kMaxBinDepth),
        WithItems(R"({"clip": "a", "end": 10, "mediaIn": 9223372036854775807, "speed": 1e-300, "reversed": true,
            "keepsPitch": true})"),
        WithSelection(R"({"videoTrack": 0, "item": 0}, {"videoTrack": 0, "item": 1})"),
        WithItems(R"({"clip": "a", "end": 10, "smartTrimSections": [{"start": 0, "end": 0, "reasonCode": "blur",
            "reason": "Blurry", "selected": true}, {"start": 0, "end": 9223372036854775807, "kept": true}],
            "trackedObjects": [{"frames": [{"frame": 0, "rect": [0.1, 0.2, 0.5, 0.25]},
            {"frame": 4294967295, "rect": [-1, 3.4e38, 0, 1e-45]}], "attachments": [{"clip": "a", "frame": 4294967295,
            "x": 0, "y": 4294967295}]}, {}]})"),
        Project(R"("sequences": [{"workArea": {"in": 0, "out": 9223372036854775807},
            "renderSegments": [{"start": 5, "end": 5, "kind": "bar", "rendered": true}, {"start": 9, "end": 3}],
            "frameSize": [0, 4294967295], "pixelAspectRatio": [10, 0], "fieldType": 4294967295,
            "videoDisplayFormat": 0, "audioDisplayFormat": 4294967295, "audioTracks": [{"submix": true}]}])"),
    };
    HostModel& model = HostModel::Instance();
    for (std::string const& text : texts) {
        // Inside the loop, so that a text refused by mistake is reported together with its error
        // and the next texts are still tried.
        try {
            // The first output is not compared with the input, whose spacing, item order and
            // omitted members may differ from what the writer produces.
            std::string const written = ProjectFile::Format(ProjectFile::Parse(text, model), model);
            // From the writer's own form onward nothing may change: reading that form and writing
            // it again must give the same characters. A value that was rounded or dropped on the
            // second pass would break the equality.
            EXPECT_EQ(ProjectFile::Format(ProjectFile::Parse(written, model), model), written) << text;
        } catch (ProjectFileError const& error) {
            ADD_FAILURE() << text << "\n" << error.what();
        }
    }
    // The model is one instance shared by the tests in this process, so it is put back for
    // whichever test runs next.
    model.Reset();
}

// The round trip above cannot notice two fields swapped in both the reader and the writer. Here
// the values are compared field by field, and nearly all of them differ from each other so that a
// mix-up shows.
TEST(ProjectFileReaderTest, TheTimelineAndTheSettingsOfASequenceAreRead)
{
    HostModel& model = HostModel::Instance();
    // Written in upper case and without braces, because it is compared below, character for
    // character, with what AsStdString returns.
    std::string const guid = "6D7A2A34-5D0E-4C35-9C3B-0A1F2E3D4C5B";
    host::model::ProjectState const state = ProjectFile::Parse(
        Project(R"("sequences": [{"workArea": {"in": 10, "out": 20},
            "renderSegments": [{"start": 0, "end": 10, "kind": "bar"}, {"start": 10, "end": 20, "rendered": true}],
            "frameSize": [720, 576], "pixelAspectRatio": [16, 15], "fieldType": 1, "audioFrameRate": [44100, 1],
            "videoDisplayFormat": 101, "audioDisplayFormat": 201,
            "previewPreset": {"path": "/presets/preview.prst", "codec": 1635148593}, "editingMode": ")"
            + guid + R"("}])"),
        model);
    // The text holds a single sequence, so the first entry of the map is the one meant and its id
    // need not be known.
    host::model::Sequence const& sequence = state.sequences.begin()->second;
    EXPECT_EQ(sequence.workArea.in, 10);
    EXPECT_EQ(sequence.workArea.out, 20);
    // Each segment leaves one member out to pin its default: the first has no "rendered" and must
    // come out false, the second has no "kind" and must come out as the empty kind.
    std::vector<host::model::RenderSegment> const segments = {
        {0, 10, host::model::kRenderSegmentBar, false}, {10, 20, host::model::kRenderSegmentEmpty, true}};
    EXPECT_EQ(sequence.renderSegments, segments);
    host::model::SequenceSettings const& settings = sequence.settings;
    EXPECT_EQ(settings.frameWidth, 720u);
    EXPECT_EQ(settings.frameHeight, 576u);
    EXPECT_EQ(settings.pixelAspectNumerator, 16u);
    EXPECT_EQ(settings.pixelAspectDenominator, 15u);
    EXPECT_EQ(settings.fieldType, 1u);
    // The file gives a rate and the model keeps the length of one frame in ticks. For [44100, 1],
    // that is 44100 frames in one second, or 254016000000 / 44100 = 5760000 ticks each, without a
    // remainder.
    EXPECT_EQ(settings.audioFrameDuration, kelmediatypes::kTicksPerSecond / 44100);
    EXPECT_EQ(settings.videoDisplayFormat, 101u);
    EXPECT_EQ(settings.audioDisplayFormat, 201u);
    EXPECT_EQ(settings.previewPresetPath, u"/presets/preview.prst");
    EXPECT_EQ(settings.previewPresetCodec, 1635148593u);
    // Checked with ASSERT because the next line dereferences the optional, which must not be done
    // while it is empty.
    ASSERT_TRUE(settings.editingMode.has_value());
    EXPECT_EQ(settings.editingMode->AsStdString(), guid);
    model.Reset();
}

// Selected items are named by their position in the file's list, while the model keeps a track in
// time order, so the reader has to translate between the two. The helper's reversed list makes
// both a wrong translation and a lost selection order visible.
TEST(ProjectFileReaderTest, TheSelectionNamesItemsAsTheFileListsThem)
{
    HostModel& model = HostModel::Instance();
    std::string const text = WithSelection(R"({"videoTrack": 0, "item": 0}, {"videoTrack": 0, "item": 1})");
    host::model::ProjectState const state = ProjectFile::Parse(text, model);
    host::model::Sequence const& sequence = state.sequences.begin()->second;
    // Stops the test when the count is wrong, since the indexes below would otherwise reach past
    // the end of the selection.
    ASSERT_EQ(sequence.selection.size(), 2u);
    // In selection order: the item listed first (the later one), then the earlier one.
    EXPECT_EQ(state.items.at(sequence.selection[0]).start, 10);
    // File index 1 is the item from 0 to 10. Had the index been applied to the sorted track, this
    // would be the item starting at 10.
    EXPECT_EQ(state.items.at(sequence.selection[1]).start, 0);
    // The same must hold for the way back. If the writer's indexes did not match the order in
    // which it lists the items, the two starts would come back exchanged.
    host::model::ProjectState const again = ProjectFile::Parse(ProjectFile::Format(state, model), model);
    host::model::Sequence const& reread = again.sequences.begin()->second;
    ASSERT_EQ(reread.selection.size(), 2u);
    EXPECT_EQ(again.items.at(reread.selection[0]).start, 10);
    EXPECT_EQ(again.items.at(reread.selection[1]).start, 0);
    model.Reset();
}

// Two lists nested in a clip item, read into the model's own types. Each list holds one entry, so
// a failed count points straight at the list that was not read.
TEST(ProjectFileReaderTest, AClipsSmartTrimSectionsAndTrackedObjectsAreRead)
{
    HostModel& model = HostModel::Instance();
    host::model::ProjectState const state = ProjectFile::Parse(
        WithItems(R"({"clip": "a", "end": 10, "smartTrimSections": [{"start": 2, "end": 4, "reasonCode": "blur",
            "reason": "Blurry", "selected": true}], "trackedObjects": [{"frames": [{"frame": 3, "rect": [0.1, 0.2,
            0.5, 0.25]}], "attachments": [{"clip": "a", "frame": 3, "x": 7, "y": 8}]}]})"),
        model);
    host::model::TrackItem const& item = state.items.begin()->second;
    ASSERT_EQ(item.smartTrimSections.size(), 1u);
    host::model::SmartTrimSection const& section = item.smartTrimSections[0];
    EXPECT_EQ(section.start, 2);
    EXPECT_EQ(section.end, 4);
    EXPECT_EQ(section.reasonCode, u"blur");
    EXPECT_EQ(section.reason, u"Blurry");
    EXPECT_TRUE(section.selected);
    // The text does not mention "kept", so this pins the default.
    EXPECT_FALSE(section.kept);
    ASSERT_EQ(item.trackedObjects.size(), 1u);
    host::model::TrackedObject const& object = item.trackedObjects[0];
    // Frames are looked up by the frame number given in the file, here 3, not by their position in
    // the list, where the entry is number 0.
    ASSERT_EQ(object.frames.count(3), 1u);
    // Comparing floats exactly is intended: 0.1 from the text, once rounded to single precision,
    // has to equal the literal 0.1f. A rectangle kept in double precision would not.
    EXPECT_EQ(object.frames.at(3).x, 0.1f);
    EXPECT_EQ(object.frames.at(3).height, 0.25f);
    ASSERT_EQ(object.attachments.size(), 1u);
    // The attachment names clip "a" by its key, and so does the item itself; both must resolve to
    // the same entry id.
    EXPECT_EQ(object.attachments[0].masterClip, item.childClip->masterClip);
    EXPECT_EQ(object.attachments[0].x, 7u);
    EXPECT_EQ(object.attachments[0].y, 8u);
    model.Reset();
}

// The items are listed with starts 20, 0 and 18. Sorting is by start whatever the kind, so the
// transition lands between the gap and the clip although it overlaps both of them.
TEST(ProjectFileReaderTest, TheItemsOfATrackAreKeptInTimeOrder)
{
    HostModel& model = HostModel::Instance();
    host::model::ProjectState const state
        = ProjectFile::Parse(WithItems(R"({"clip": "a", "start": 20, "end": 30}, {"kind": "gap", "start": 0, "end": 20},
            {"kind": "transition", "start": 18, "end": 22})"),
            model);
    host::model::Track const& track = state.tracks.begin()->second;
    // The track holds only ids, so each start is looked up in the state's item map.
    std::vector<std::int64_t> starts;
    for (host::model::EntryId item : track.items)
        starts.push_back(state.items.at(item).start);
    EXPECT_EQ(starts, (std::vector<std::int64_t> {0, 18, 20}));
}

TEST(ProjectFileReaderTest, BinsNestedDeeperThanTheLimitAreRefusedQuicklyWithAShortPlace)
{
    // One bin beyond the limit. That makes 2 * 257 + 2 = 516 JSON levels, well below the general
    // limit of 1024, so the refusal must come from the count of bins. The child guards against a
    // walk that hangs or runs out of stack.
    std::string const deeper = InChild([] { return ParseError(NestedBins(ProjectFile::kMaxBinDepth + 1)); });
    // Searching backwards from position 0 can match only at position 0, so this asks whether the
    // message starts with the text.
    EXPECT_EQ(deeper.rfind("project file: bins[0].items[0].items[0]", 0), 0u) << deeper;
    // The full place would be bins[0] followed by 256 times items[0], 257 steps in all; 241 of
    // them are replaced by their number.
    EXPECT_NE(deeper.find(" ... 241 more ... "), std::string::npos) << deeper;
    EXPECT_NE(deeper.find("items[0]: lies in bins nested deeper than 256 levels"), std::string::npos) << deeper;
    // Written out in full, the place alone would take more than 2300 characters.
    EXPECT_LT(deeper.size(), 400u) << deeper;

    // Deeper than lists and objects may lie at all: refused while it is parsed, before any walk
    // of the document could run out of stack; it used to overflow it at 50 000 levels (3 000 with
    // the address sanitizer) and to take 15 s and 10 GB at 30 000.
    for (std::size_t depth : {std::size_t(600), std::size_t(30000), std::size_t(50000)}) {
        // A steady clock, so that a change of the system time during the test cannot distort the
        // measurement. It also counts the fork and the wait, which the limit leaves room for.
        auto const started = std::chrono::steady_clock::now();
        std::string const error = InChild([depth] { return ParseError(NestedBins(depth)); });
        // Compared whole: this message gives no place, because the text is refused before there is
        // a document to point into. Even the smallest depth, 600, needs 1202 levels and so meets
        // this limit before the one for bins.
        EXPECT_EQ(error, "project file: lists and objects are nested deeper than 1024 levels") << depth;
        // Tighter than the child's own 20 seconds, so a parse that is slow but does finish fails
        // as well.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << depth;
    }
    // The document is one level; the lists in it take the others.
    std::string lists(ProjectFile::kMaxNesting, '[');
    // With 1024 lists inside the document's object the depth is 1025, one too many.
    lists += std::string(ProjectFile::kMaxNesting, ']');
    EXPECT_NE(InChild([&] { return ParseError(Project(R"("unknown": )" + lists)); }).find("nested deeper"),
        std::string::npos);
    // One list fewer gives exactly 1024 levels, which must load. The member's name is unknown to
    // the reader, which passes over it, so its depth is the only thing that could be refused.
    lists = std::string(ProjectFile::kMaxNesting - 1, '[') + std::string(ProjectFile::kMaxNesting - 1, ']');
    EXPECT_EQ(InChild([&] { return ParseError(Project(R"("unknown": )" + lists)); }), "");
}

// Reading has to settle what a path leads to before it waits for data or takes it in. The cases
// are a FIFO, a link to it, an endless device, a folder, a file one byte too large and a path with
// nothing there.
TEST(ProjectFileReaderTest, OnlyRegularFilesUpToTheLimitAreRead)
{
    ScratchFolder folder("reader");
    std::string const fifo = folder.Path("fifo.json");
    // ASSERT, because without the FIFO two of the cases below would test a missing file instead.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(folder.Path("folder.json"));
    // The link leads to the FIFO: what counts is the kind of the target, while the message must
    // name the path that was asked for, the link.
    std::filesystem::create_symlink(fifo, folder.Path("link.json"));
    std::string const large = folder.Path("large.json");
    {
        // The stream is a temporary that is closed at the end of this statement, so the file
        // exists and its text is flushed before the next line resizes it.
        std::ofstream(large) << Project("");
        std::filesystem::resize_file(large, ProjectFile::kMaxBytes + 1);  // sparse: nothing is written
    }
    struct Case {
        std::string path;
        std::string error;
    };
    std::vector<Case> const cases = {
        {fifo, "project file: " + fifo + " is not a regular file"},
        {folder.Path("link.json"), "project file: " + folder.Path("link.json") + " is not a regular file"},
        {"/dev/zero", "project file: /dev/zero is not a regular file"},
        {folder.Path("folder.json"), "project file: " + folder.Path("folder.json") + " is a folder"},
        {large, "project file: " + large + " is larger than " + std::to_string(ProjectFile::kMaxBytes) + " bytes"},
        {folder.Path("missing.json"),
            "project file: cannot open " + folder.Path("missing.json") + ": No such file or directory"},
    };
    for (Case const& c : cases) {
        // In a child with a time limit: a FIFO opened for reading waits for a writer for ever.
        EXPECT_EQ(InChild([&] { return ReadError(c.path); }, 10), c.error);
        // The same paths must give a plain false from the question whether this is a project file,
        // and that call could wait on the FIFO just as Read could, so it has the same time limit.
        EXPECT_EQ(InChild([&] { return ProjectFile::IsProjectFile(c.path) ? "true" : "false"; }, 10), "false")
            << c.path;
    }

    // A file of the largest size is read.
    std::string text = Project(R"("name": "Large")");
    // Spaces after the closing brace are valid JSON, so the padding brings the text to exactly
    // kMaxBytes bytes without changing what it says.
    text += std::string(ProjectFile::kMaxBytes - text.size(), ' ');
    std::string const largest = folder.Write("largest.json", text);
    EXPECT_EQ(ReadError(largest), "");
    EXPECT_TRUE(ProjectFile::IsProjectFile(largest));
    // One more space takes it over the limit. Parse checks the length of a text by itself, and its
    // message speaks of the text because there is no path to name.
    EXPECT_NE(
        ParseError(text + " ").find("the text is larger than " + std::to_string(ProjectFile::kMaxBytes) + " bytes"),
        std::string::npos);
}

// IsProjectFile has to agree with Read in both directions, but as a plain answer and without
// touching the model it is asked beside.
TEST(ProjectFileReaderTest, IsProjectFileAnswersFalseForEveryFileReadRefuses)
{
    ScratchFolder folder("reader");
    HostModel& model = HostModel::Instance();
    // Starts from a model without a project, as the last check relies on there being none unless
    // one of the calls below opened it.
    model.Reset();
    // Taken before the first call, so that any change made by one of the calls would show in the
    // comparison at the end.
    std::size_t const modules = model.Modules().modules.size();
    EXPECT_TRUE(ProjectFile::IsProjectFile(folder.Write("demo.json", host::model::DemoProjectText())));
    // These texts fail at different stages: broken JSON, a wrong header, a wrong type, a missing
    // member, a number out of range and bins nested too deep. Each must end in false; an exception
    // getting out would fail the test.
    for (std::string const& text : {std::string(R"({"format": 1, "version": 1})"), Project(R"("clips": 3)"),
             WithItems(R"({"start": 0})"), WithItems(R"({"clip": "a", "start": 18446744073709551615})"),
             NestedBins(ProjectFile::kMaxBinDepth + 1), std::string("{")})
        EXPECT_FALSE(ProjectFile::IsProjectFile(folder.Write("bad.json", text))) << text;
    // Only read: the model keeps its modules even when the file names others.
    EXPECT_TRUE(ProjectFile::IsProjectFile(folder.Write("modules.json", Project(R"("modules": [])"))));
    // The file just asked about lists no modules at all. Had its list been taken over, the count
    // would have dropped to 0.
    EXPECT_EQ(model.Modules().modules.size(), modules);
    // Two valid projects were looked at above, and neither may have become the model's current
    // one.
    EXPECT_FALSE(model.HasProject());
}

}  // namespace
