#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "model/ProjectState.h"
#include "model/TitleTemplate.h"

namespace host::model {

class HostModel;

// A project file that cannot be read into the model: the text says where and why.
class ProjectFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The simulated host's project files: a JSON document with the project's clips, sequences,
// tracks, items, components and keyframes, and optionally the media modules the host offers.
// Entries get new ids from the model; times are ticks. README.md ("Projects") says what a valid
// file holds; everything else is refused with a ProjectFileError, never taken in part.
struct ProjectFile {
    // The largest file (or text) read, in bytes.
    static constexpr std::size_t kMaxBytes = std::size_t {64} << 20;
    // How deep lists and objects may lie within each other, anywhere in the document (checked
    // while the text is parsed, before anything walks the document).
    static constexpr int kMaxNesting = 1024;
    // How deep bins may lie within each other: the entries of "bins" lie one level deep, the
    // entries of a bin among them two, and so on.
    static constexpr std::size_t kMaxBinDepth = 256;

    // The project in a JSON text; modules, when the text names any, replace the model's.
    static ProjectState Parse(std::string const& text, HostModel& model, std::string const& path = {});
    // Only a regular file is read (a folder, a FIFO or a device is refused without waiting on it),
    // and only up to kMaxBytes.
    static ProjectState Read(std::string const& path, HostModel& model);
    // The project (and the model's modules) as JSON text that Parse reads back to the same model.
    static std::string Format(ProjectState const& state, HostModel const& model);
    // Puts the text in place of the file at path in one step (FileReplacer): a failed save leaves
    // the old file, and of two saves at once the file holds one whole. A path that is empty, holds
    // a NUL or names no regular file is refused with ProjectFileError. Reentrant.
    static void Write(ProjectState const& state, HostModel const& model, std::string const& path);
    // Whether Read would open the file: a regular file holding a valid project document. It is
    // read (the model's ids are used for the check), nothing else: the model is left as it is.
    static bool IsProjectFile(std::string const& path);
    // A title template file, read as safely as a project file; ProjectFileError when it is none.
    static TitleTemplate ReadTitleTemplate(std::string const& path);
};

// The built-in project that the host opens when it is given none.
std::string const& DemoProjectText();

}  // namespace host::model
