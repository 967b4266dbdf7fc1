#pragma once

namespace VlCore {

// Starts and stops the scripting core (the JavaScript runtime under every engine).
struct InitTerm {
    static bool init();
    static bool exit();
    static bool isInitialized();
};

}  // namespace VlCore
