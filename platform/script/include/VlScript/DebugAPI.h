#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "VlCore/Error.h"
#include "VlCore/String.h"
#include "VlCore/Variant.h"
#include "VlCore/XML.h"

namespace VlScript {

// Time spent in one function during a profiled run.
struct ProfilerData {
    std::uint32_t line = 0;  // first line of the function
    std::uint64_t microseconds = 0;
    std::uint32_t calls = 0;
    VlCore::String function;  // empty for top-level code
    VlCore::String script;    // file name of the script
};

// The script an engine is running (or last ran).
struct ScriptInfo {
    VlCore::String id;
    VlCore::String source;
};

// The engine's debug interface (asked for with the code 'debg').
//
// XML commands (executeXML), each answering an element of the same kind:
//   <get-break/>                 the break state: <break reason=".."> with <frame file line
//                                function level><source/></frame>, <error id=".."> with a
//                                <message> when the engine stopped on an error, and <stack>
//                                with one <frameinfo level file line> per frame
//   <eval>text</eval>            evaluates in the selected frame (or the global while paused
//                                outside a frame, or the engine when running nothing):
//                                <eval type=".."> with the value's text
//   <get-properties object=".." exclude="a,b" max="n" all="true"/>
//                                <properties> with <property type name readonly>text</property>;
//                                no getter runs
//   <breakpoints><breakpoint file line/>...</breakpoints>   replaces the breakpoints
//   <get-breakpoints/>           <breakpoints> as set
//   <run-command code="r"/>      the same as command(code); so are <continue/>, <break/>,
//                                <halt/>, <stepinto/>, <stepover/> and <stepout/>
class DebugAPI {
public:
    enum Command : int {
        kContinue = 'r',
        kStop = 'b',  // pause at the next step
        kHalt = '!',  // end the script
        kStepInto = 's',
        kStepOver = 'o',
        kStepOut = 'i',
    };

    virtual ~DebugAPI();

    // While paused, a run command ends the pause and decides how the script goes on. While the
    // script runs, Stop pauses it at its next step and Halt ends it. 0, or 32 for an unknown code.
    virtual int command(int code, bool ignoreErrors) = 0;
    virtual std::unique_ptr<VlCore::XML> executeXML(VlCore::XML const& request, VlCore::Error& error) = 0;
    // Commands that need no engine, else error 32:
    //   <get-engines/>              <engines> with <engine name state>
    //   <tofront id=".."/>          asks the bring-to-front hook: <tofront id result="true|false">
    //   <get-map/>                  <map> with a <class name> per registered class
    //   <get-package name=".."/>    <packages> with a <package name> per registered class (all
    //                               without a name) and a <property name kind type> per member
    static std::unique_ptr<VlCore::XML> executeStaticXML(VlCore::XML const& request, VlCore::Error& error);
    // The host's way of bringing a window (by id) to the front; none by default.
    using BringToFront = bool (*)(VlCore::String const& id);
    static void setBringToFront(BringToFront hook);

    // Evaluates in the selected frame while paused; 0 or the error code.
    virtual int evaluate(VlCore::String const& text, VlCore::Variant& result, VlCore::Error& error) = 0;
    virtual bool isPaused() const = 0;

    virtual std::vector<ProfilerData> getProfilerData() const = 0;
    virtual void resetProfilerData() = 0;

    virtual ScriptInfo getScript() const = 0;
    // Of the selected frame: 1-based line and file; 0 and "" when not paused.
    virtual int getSourceLine() const = 0;
    virtual VlCore::String getSourceFile() const = 0;
    virtual int getStackDepth() const = 0;
    virtual int getContextLevel() const = 0;
    virtual void setContextLevel(int level) = 0;

    // Breaks at a line of a file: now in compiled scripts, and in scripts compiled later.
    virtual void setBreakpoint(VlCore::String const& file, int line) = 0;
    virtual void clearBreakpoints() = 0;
};

constexpr unsigned kDebugAPI = 0x64656267;  // 'debg'

}  // namespace VlScript
