#pragma once
#include "SoString.h"

namespace vnos {
class Bundle;
}

namespace TressilTalkUtils {

// Loading of code bundles (the installer database library, the system libraries) and
// binding of their functions by name at run time.
class SharedLib {
public:
    typedef vnos::Bundle* Handle;

    // A bundle named by a UTF-8 path: an absolute path as it stands; a relative one in
    // the application's Frameworks folder ("Contents/Frameworks" beside the program),
    // then beside the program. Null when nothing is found or loading fails.
    static Handle loadXRDLibraryUTF8(const VlObjects::SoString& path);
    // The same for an ASCII path; a path with other bytes is refused.
    static Handle loadXRDLibrary(const char* path);
    // Unloads the bundle's executable and releases the handle.
    static void unloadXRDLibrary(Handle handle);
    // The named function of a loaded bundle, or null.
    static void* getFunctionPtr(Handle handle, const char* name);

    // Finds a framework bundle: in the system frameworks, else (relative) in the
    // application's Frameworks folder, else at name as an absolute path.
    // Answers 0 and sets bundle, or -43 when there is none.
    static int createFrameworkBundleFromName(const char* name, Handle& bundle, bool inSystemFolder, bool relative);
};

}  // namespace TressilTalkUtils
