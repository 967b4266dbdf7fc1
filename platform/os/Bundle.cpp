/*
 * Finds the library file for a bundle path or framework name, loads it and looks up its symbols
 * through the dynamic loader. create() only settles which file to load; loadExecutable() opens it,
 * and lookups give null until that has succeeded. The two framework names it knows are answered
 * with the path of a library this process already uses.
 */
#include "Bundle.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <gnu/lib-names.h>
#include <link.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vnos {

namespace {

std::string absolute(const char* path)
{
    if (path == nullptr || *path == '\0')
        return std::string();
    char resolved[PATH_MAX];
    // realpath follows links and fails for a file that is not there, which gives an empty text.
    return ::realpath(path, resolved) != nullptr ? std::string(resolved) : std::string();
}

std::string cLibraryPath()
{
    // RTLD_NOLOAD finds only a library that is already loaded, yet still adds a reference, which
    // the dlclose below gives back.
    void* handle = ::dlopen(LIBC_SO, RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr)
        return std::string();
    link_map* map = nullptr;
    std::string path;
    if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr)
        path = absolute(map->l_name);
    ::dlclose(handle);
    return path;
}

std::string cryptoLibraryPath()
{
    Dl_info info {};
    if (::dladdr(reinterpret_cast<void*>(&EVP_Digest), &info) == 0)
        return std::string();
    return absolute(info.dli_fname);
}

// "/x/Foo.framework/" gives "/x/Foo.framework/Foo"; only the last extension goes, and a name's
// leading dot is no extension.
std::string executableInFolder(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    std::string name = folder.substr(folder.rfind('/') + 1);
    const std::string::size_type dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return folder + "/" + name;
}

}  // namespace

Bundle* Bundle::create(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return nullptr;
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return nullptr;
    // The file inside a folder is not checked here; if it is missing, loadExecutable() returns
    // false. The caller owns the new Bundle.
    return new Bundle(path, S_ISDIR(info.st_mode) ? executableInFolder(path) : path);
}

std::string Bundle::systemFrameworkPath(const std::string& frameworkName)
{
    if (frameworkName == "System.framework")
        return cLibraryPath();
    if (frameworkName == "Security.framework")
        return cryptoLibraryPath();
    return std::string();
}

std::string Bundle::mainExecutablePath()
{
    char buffer[PATH_MAX];
    // readlink writes no closing NUL, so the returned length bounds the text.
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return std::string();
    return std::string(buffer, static_cast<std::size_t>(length));
}

Bundle::Bundle(const std::string& path, const std::string& executable)
    : mPath(path), mExecutable(executable), mHandle(nullptr)
{
}

Bundle::~Bundle()
{
    unloadExecutable();
}

bool Bundle::loadExecutable()
{
    // The null check keeps repeated calls to one dlopen, matching the single dlclose. RTLD_NOW
    // makes unresolved functions fail here, not at their first call.
    if (mHandle == nullptr && !mExecutable.empty() && mExecutable[0] == '/')
        mHandle = ::dlopen(mExecutable.c_str(), RTLD_NOW | RTLD_LOCAL);
    return mHandle != nullptr;
}

void Bundle::unloadExecutable()
{
    // Pointers looked up earlier must not be used after this, nor after the Bundle is destroyed.
    if (mHandle != nullptr)
        ::dlclose(mHandle);
    mHandle = nullptr;
}

void* Bundle::functionPointerForName(const char* name) const
{
    return mHandle != nullptr && name != nullptr ? ::dlsym(mHandle, name) : nullptr;
}

void* Bundle::dataPointerForName(const char* name) const
{
    return functionPointerForName(name);
}

}  // namespace vnos
