/*
 * Fills in a clip's format and length from its first media entry alone, without opening the file.
 * KindOf turns the path into a kind through the extension table, and both public functions rely on
 * it, so a new table row changes what can be imported as well as what a clip gets.
 */
#include "model/MediaDefaults.h"

#include <algorithm>
#include <cctype>

#include "kelmediatypes/FrameRate.h"

namespace host::model {
namespace {

enum class FileKind { kMovie, kSound, kPicture, kUnknown };

struct Extension {
    char const* text;
    FileKind kind;
};

// Entries must be lower case, since KindOf lowers the path's extension before comparing.
Extension const kExtensions[] = {{"mov", FileKind::kMovie}, {"mp4", FileKind::kMovie}, {"avi", FileKind::kMovie},
    {"mts", FileKind::kMovie}, {"m4v", FileKind::kMovie}, {"wav", FileKind::kSound}, {"mp3", FileKind::kSound},
    {"aac", FileKind::kSound}, {"m4a", FileKind::kSound}, {"jpg", FileKind::kPicture}, {"jpeg", FileKind::kPicture},
    {"png", FileKind::kPicture}, {"bmp", FileKind::kPicture}, {"tif", FileKind::kPicture}};

constexpr std::int64_t kMediaSeconds = 10;
constexpr std::int64_t kStillSeconds = 5;

FileKind KindOf(std::string const& path)
{
    std::size_t const dot = path.find_last_of('.');
    std::size_t const slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder: "/a.b/clip" has its dot at 2 and its slash
    // at 4, so it has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return FileKind::kUnknown;
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (Extension const& entry : kExtensions)
        if (extension == entry.text)
            return entry.kind;
    return FileKind::kUnknown;
}

}  // namespace

void ApplyMediaDefaults(MasterClip& clip)
{
    // A title counts as a picture whatever its path says, which gives it video and the short
    // duration, but it is not marked as a still.
    bool const title = !clip.media.empty() && clip.media.front().titler;
    FileKind const kind
        = title ? FileKind::kPicture : (clip.media.empty() ? FileKind::kUnknown : KindOf(clip.media.front().path));
    clip.still = kind == FileKind::kPicture && !title;
    if (kind == FileKind::kMovie || kind == FileKind::kPicture)
        clip.video = VideoFormat();
    // Fields a kind does not have are left untouched rather than cleared; a sound, for instance,
    // leaves clip.video as it was.
    if (kind == FileKind::kMovie || kind == FileKind::kSound)
        clip.audioFrameDuration = kelmediatypes::kFrameRate_Audio48000.GetTicksPerFrame();
    std::int64_t const seconds = kind == FileKind::kPicture ? kStillSeconds : kMediaSeconds;
    // An unknown kind gets length 0, although the line above picked the longer default for it.
    clip.duration = kind == FileKind::kUnknown ? 0 : seconds * kelmediatypes::kTicksPerSecond;
}

bool IsImportableMediaPath(std::string const& path)
{
    return KindOf(path) != FileKind::kUnknown;
}

}  // namespace host::model
