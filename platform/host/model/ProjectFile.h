#pragma once

#include <stdexcept>
#include <string>

#include "model/ProjectState.h"

namespace host::model {

class HostModel;

// A project file that cannot be read into the model: the text says where and why.
class ProjectFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The simulated host's project files: a JSON document with the project's clips, sequences,
// tracks, items, components and keyframes, and optionally the media modules the host offers.
// Entries get new ids from the model; times are ticks.
struct ProjectFile {
    // The project in a JSON text; modules, when the text names any, replace the model's.
    static ProjectState Parse(std::string const& text, HostModel& model, std::string const& path = {});
    static ProjectState Read(std::string const& path, HostModel& model);
    // The project (and the model's modules) as JSON text that Parse reads back to the same model.
    static std::string Format(ProjectState const& state, HostModel const& model);
    // Writes a temporary file next to path and renames it, so a failed write leaves the old file.
    static void Write(ProjectState const& state, HostModel const& model, std::string const& path);
    // Whether the file holds a JSON document of this format (it is read, nothing else).
    static bool IsProjectFile(std::string const& path);
};

// The built-in project that the host opens when it is given none.
std::string const& DemoProjectText();

}  // namespace host::model
