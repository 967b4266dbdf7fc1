#pragma once

namespace VlScript {

class Engine;

// The debugger an engine reports to; the debugger backend implements it.
class Debugger {
public:
    virtual ~Debugger() = default;
    virtual void attach(Engine* engine) { (void)engine; }
    virtual void detach(Engine* engine) { (void)engine; }
};

} // namespace VlScript
