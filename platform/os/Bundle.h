#pragma once
#include <string>

namespace vnos {

// A loadable code bundle at an absolute path: either a folder "Name.framework" whose
// executable is the shared library "Name" inside it, or a shared library file itself.
// Loading goes through the dynamic loader with that absolute path only, never through
// the loader's search path.
class Bundle {
public:
    // Null unless path is absolute and something is there.
    static Bundle* create(const std::string& path);
    // Where this machine keeps the library standing for a system framework:
    // "System.framework" is the C library, "Security.framework" the crypto library.
    // Empty for any other name.
    static std::string systemFrameworkPath(const std::string& frameworkName);
    // Absolute path of the running program.
    static std::string mainExecutablePath();

    ~Bundle();
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    const std::string& path() const { return mPath; }
    const std::string& executablePath() const { return mExecutable; }

    bool loadExecutable();
    bool isLoaded() const { return mHandle != nullptr; }
    void unloadExecutable();
    // Null when not loaded or when the library has no symbol of that name.
    void* functionPointerForName(const char* name) const;
    void* dataPointerForName(const char* name) const;

private:
    Bundle(const std::string& path, const std::string& executable);

    std::string mPath;
    std::string mExecutable;
    void* mHandle;
};

}  // namespace vnos
