/*
 * Creates bundles from names or paths, loads their code and looks up functions in them. A handle
 * from the load functions belongs to the caller and ends in unloadXRDLibrary, which also deletes
 * it. Function pointers should not be used after that.
 */
#include "TressilTalkSharedLib.h"

#include "Bundle.h"

#include <string>

namespace TressilTalkUtils {

namespace {

const int kFileNotFound = -43;

std::string programFolder()
{
    const std::string program = vnos::Bundle::mainExecutablePath();
    const std::string::size_type slash = program.rfind('/');
    // "/opt/app/run" gives "/opt/app", without the closing slash, so callers add their own.
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

bool isAscii(const char* text)
{
    for (; *text != '\0'; ++text)
        if (static_cast<unsigned char>(*text) >= 0x80)
            return false;
    return true;
}

}  // namespace

int SharedLib::createFrameworkBundleFromName(const char* name, Handle& bundle, bool inSystemFolder, bool relative)
{
    // Cleared first so that bundle is null after every failure, which callers may test instead of
    // the result.
    bundle = nullptr;
    if (name == nullptr || *name == '\0')
        return kFileNotFound;
    std::string path;
    if (inSystemFolder)
        path = vnos::Bundle::systemFrameworkPath(name);
    else if (relative)
        path = programFolder() + "/Contents/Frameworks/" + name;
    else
        path = name;
    bundle = vnos::Bundle::create(path);
    return bundle != nullptr ? 0 : kFileNotFound;
}

SharedLib::Handle SharedLib::loadXRDLibraryUTF8(const VlObjects::SoString& path)
{
    const char* name = path.text();
    if (*name == '\0')
        return nullptr;
    const bool relative = name[0] != '/';
    Handle bundle = nullptr;
    // A relative name has two places: with the program in /opt/app, "X" is tried as
    // /opt/app/Contents/Frameworks/X, then as /opt/app/X. The second is tried only if no bundle
    // could be created for the first, not if its code fails to load.
    if (createFrameworkBundleFromName(name, bundle, false, relative) != 0 && relative)
        bundle = vnos::Bundle::create(programFolder() + "/" + name);
    if (bundle == nullptr)
        return nullptr;
    if (!bundle->loadExecutable()) {
        // The bundle is not handed out when loading fails, so it is deleted here.
        delete bundle;
        return nullptr;
    }
    return bundle;
}

SharedLib::Handle SharedLib::loadXRDLibrary(const char* path)
{
    if (path == nullptr || !isAscii(path))
        return nullptr;
    return loadXRDLibraryUTF8(VlObjects::SoString(path));
}

void SharedLib::unloadXRDLibrary(Handle handle)
{
    if (handle != nullptr)
        handle->unloadExecutable();
    delete handle;
}

void* SharedLib::getFunctionPtr(Handle handle, const char* name)
{
    return handle != nullptr ? handle->functionPointerForName(name) : nullptr;
}

}  // namespace TressilTalkUtils
