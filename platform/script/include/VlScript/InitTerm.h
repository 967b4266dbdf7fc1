#pragma once

namespace VlScript {

// Starts and stops the engine library; exit releases every engine still alive.
struct InitTerm {
    static bool init();
    static bool exit();
};

}  // namespace VlScript
