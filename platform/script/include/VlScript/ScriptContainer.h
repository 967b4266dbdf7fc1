#pragma once
#include <functional>
#include <vector>
#include "VlCore/Error.h"
#include "VlCore/FileSpec.h"
#include "VlCore/String.h"

namespace VlScript {

class Engine;

// Scripts compiled from files, run later in an engine in the order they were compiled.
// Compiled script files (".vlxbin") hold script text in this engine, like ".vlx" files.
class ScriptContainer {
public:
    using Filter = std::function<bool(VlCore::FileSpec const&)>;

    explicit ScriptContainer(bool ownsScripts = true);
    ~ScriptContainer();
    ScriptContainer(ScriptContainer const&) = delete;
    ScriptContainer& operator=(ScriptContainer const&) = delete;

    // Reads and checks a file; a filter that answers false skips it. 0 on success, else the
    // error code (a missing or unreadable file is 2, a syntax error 25).
    int compile(VlCore::FileSpec const& file, bool reserved = false, Filter const& filter = nullptr);
    int compileText(VlCore::String const& text, VlCore::String const& fileName);

    // Runs every compiled script in the engine; stops at the first failure and returns its code.
    // A time limit in milliseconds (0 none) ends a script that runs longer with kErrStopped.
    int execute(Engine* engine, unsigned timeLimit = 0);

    std::size_t count() const { return mScripts.size(); }
    VlCore::Error const& getLastError() const { return mError; }
    // The text of a failure: its full text (message, file and line).
    static VlCore::String errorMessage(VlCore::Error const& error);

private:
    struct Script {
        VlCore::String text;
        VlCore::String fileName;
    };
    std::vector<Script> mScripts;
    VlCore::Error mError;
};

}  // namespace VlScript
