#pragma once

#include <string>

namespace host::model {

// Puts a text in place of a file in one step: readers of the path see the old file or the whole
// new text, never a part, whoever else saves the same path at the same time.
//
// The text goes to a temporary file beside the target, created exclusively under a name of its
// own (kTemporaryTag), flushed to disk and renamed over the target. A target that is a link is
// written through it, so the link stays; the target must be a regular file (or not exist yet),
// and it keeps its mode. Reentrant.
class FileReplacer {
public:
    // Temporary files are named "." + target name + kTemporaryTag + "<pid>-<unique>".
    static constexpr char const kTemporaryTag[] = ".vn-saving-";

    // Throws ProjectFileError, naming the path and the reason, when the path is empty or holds a
    // NUL, the target is no regular file, or the text cannot be written; the target is then as
    // it was. After a replacement, the temporary files of this target left by savers that no
    // longer run are removed.
    static void Replace(std::string const& path, std::string const& text);
};

}  // namespace host::model
