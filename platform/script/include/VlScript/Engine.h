#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include "VlCore/Array.h"
#include "VlCore/Error.h"
#include "VlCore/String.h"
#include "VlCore/Variant.h"

namespace VlScript {

class Debugger;
class FileDisp;
class LiveAPI;

// Evaluation flags.
enum EvalFlags : std::uint32_t {
    kEvalResult = 0x01,  // the result variant receives the script's value
    kEvalReportErrors = 0x40,
};

// One script engine: its own global object and realm in the process's JavaScript runtime.
class Engine {
public:
    static Engine* createEngine(std::uint32_t type);
    static Engine* findEngine(VlCore::String const& name);
    static std::vector<Engine*> getAll();
    // The engine whose script is running on this thread (innermost), or null.
    static Engine* getCurrent();
    static Engine* findByID(int id);
    // Removes a class from every engine: class objects and instances of it refuse further use.
    static void invalidateClassAll(VlCore::String const& className);

    // Deletes the engine; its global object and its live-object components are released.
    void release();

    void setName(VlCore::String const& name);
    VlCore::String const& getName() const;
    int getID() const;
    std::uint32_t getType() const;

    // Runs a text; 0 on success, else the error code (the error is kept as the last error).
    // A time limit in milliseconds (0 none) ends a script that runs longer with kErrStopped.
    // Evaluations nest: a native member may evaluate while the script that called it waits.
    int evaluate(VlCore::String const& text, VlCore::Variant* result = nullptr, std::uint32_t flags = 0,
        VlCore::String const& fileName = VlCore::String(), int firstLine = 1, unsigned timeLimit = 0);
    bool succeeded() const;  // whether the last evaluation succeeded
    VlCore::Error const& getLastError() const;
    void clearError();

    // Calls a function value (a script object) with this engine's global as this.
    int callFunction(VlCore::Variant const& function, VlCore::Array const& arguments, VlCore::Variant* result);
    // Converts a script array object into an array: at most max entries from start. A stop
    // request ends a long conversion early (false).
    bool toArray(VlCore::Variant const& scriptArray, VlCore::Array& out, std::size_t start = 0, std::size_t max = 1000);
    // The length a script array object claims (its entries may be holes); false for no array.
    bool arrayLength(VlCore::Variant const& scriptArray, std::size_t& length);

    // Asks the running script to stop; it ends with kErrStopped at the next interrupt check.
    void stop();
    // Whether the running script is to stop (a stop request, the context's stop check, its time
    // limit). A native that waits or works long asks it and returns early when told yes; the
    // script then ends with kErrStopped as the native's call returns.
    static bool stopRequested();
    bool isRunning() const;
    // Idle processing: pending promise jobs and garbage collection when due.
    void idle();

    void setFileDispatcher(FileDisp* dispatcher);
    FileDisp* getFileDispatcher() const;
    void setDebugger(Debugger* debugger);
    Debugger* getDebugger() const;
    void setDebugLevel(int level);
    int getDebugLevel() const;
    // Profiling level: above 0 the debug interface times every function call.
    void setProfilingLevel(int level);
    int getProfilingLevel() const;
    void setDebugFlags(std::uint32_t flags);
    std::uint32_t getDebugFlags() const;

    // Interfaces by four-character code: 'live' gives LiveAPI, 'debg' DebugAPI, 'pars' ParserAPI.
    void* getInterface(std::uint32_t code);
    LiveAPI* getLiveAPI();

    struct Impl;
    Impl* impl() const { return mImpl.get(); }

private:
    int run(VlCore::String const& text, VlCore::Variant* result, VlCore::String const& fileName, int firstLine,
        unsigned timeLimit);
    Engine();
    ~Engine();
    std::unique_ptr<Impl> mImpl;
};

}  // namespace VlScript
