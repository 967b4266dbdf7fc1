/*
 * Finds script files below two special folders and compiles them into a container. The overloads
 * that take an engine create the container themselves, fill it through the container overloads and
 * then execute it. Startup scripts come from the library folder first and then from its sibling
 * folders, with one shared set of seen names, so the first file of a name wins. An application
 * script is looked up by its name in the other special folder.
 */
#include <set>

#include "ScriptFileFilter.h"
#include "TressilTalkLiveObject.h"
#include "VlCore/FileUtils.h"
#include "VlScript/ScriptContainer.h"

namespace VlObjects {

using namespace VlCore;

namespace {

constexpr int kStartupFolder = 11;
constexpr int kCommonFilesFolder = 8;
constexpr unsigned kExecutionArgument = 10000;
char const* const kScriptsFolder = "Quenfor/Startup Scripts QX";
char const* const kLibraryFolder = "Library";

using SeenNames = std::set<std::u16string>;

// The folder is usable only when 0 is returned; on failure the scripts path has not been applied.
int scriptsFolder(int which, FileSpec& folder)
{
    int const code = FileUtils::getSpecialDir(which, folder);
    if (code != 0)
        return code;
    folder.changePath(String(kScriptsFolder));
    return 0;
}

}  // namespace

bool TressilTalkLiveObject::isAppScriptName(String const& name)
{
    // A script-supplied name must stay inside the application-script folder.
    auto const& text = name.str();
    // "tools" passes, while "", "a/b" and ".." are refused. Two dots are refused anywhere in the
    // name, so "a..b" fails too. The zero test matters because the text may hold a zero character
    // that would end a C string early.
    return !name.empty() && text.find(u'/') == std::u16string::npos && text.find(u"..") == std::u16string::npos
        && text.find(u'\0') == std::u16string::npos;
}

// Compiles the script files of one folder whose names were not compiled before.
int collectFilesInDir(FileSpec const& folder, VlScript::ScriptContainer& container, SeenNames& seen,
    TressilTalkLiveObject::FileFilter const& filter)
{
    // A missing folder simply contributes no scripts and is not a failure.
    if (!folder.exists())
        return 0;
    ScriptFileFilter files(false);
    int code = Folder::iterate(folder, files);
    if (code != 0)
        return code;
    for (auto const& file : files.entries()) {
        // insert reports false in its second member when the name was already there, so the set
        // does both the lookup and the recording.
        bool const fresh = seen.insert(file->getName().str()).second;
        if (!fresh)
            continue;
        code = container.compile(*file, false, filter);
        if (code != 0)
            return code;
    }
    return 0;
}

// A given file replaces the folder search completely, and if it does not exist the answer is still
// 0. Otherwise the first failing step ends the search and its code is returned.
int TressilTalkLiveObject::loadStartupScripts(
    String const& name, VlScript::ScriptContainer& container, FileSpec const* file, FileFilter const& filter)
{
    InitTerm::init(name, false);
    if (file != nullptr)
        return file->exists() ? container.compile(*file, false, filter) : 0;

    FileSpec folder;
    int code = scriptsFolder(kStartupFolder, folder);
    if (code != 0)
        return code;
    SeenNames seen;
    // changePath alters the object it is called on, so the library path is built on a copy; the
    // folder itself is still needed for the listing below.
    FileSpec library = folder;
    library.changePath(String(kLibraryFolder));
    code = collectFilesInDir(library, container, seen, filter);
    if (code != 0)
        return code;

    ScriptFileFilter folders(true);
    if (folder.exists()) {
        code = Folder::iterate(folder, folders);
        if (code != 0)
            return code;
    }
    for (auto const& sub : folders.entries()) {
        // The library was compiled first, so that its files take precedence over files of the same
        // name elsewhere.
        if (sub->getName() == String(kLibraryFolder))
            continue;
        code = collectFilesInDir(*sub, container, seen, filter);
        if (code != 0)
            return code;
    }
    return 0;
}

int TressilTalkLiveObject::loadAppScript(
    String const& name, VlScript::ScriptContainer& container, FileSpec const* file, FileFilter const& filter)
{
    if (file != nullptr)
        return 0;
    // The test stands before the name is joined into a path, so it covers callers that did not
    // test the name themselves.
    if (!isAppScriptName(name))
        return kErrBadArgumentList;
    FileSpec folder;
    int const code = scriptsFolder(kCommonFilesFolder, folder);
    if (code != 0)
        return code;
    if (!folder.exists())
        return 0;
    // The order sets the preference: for "tools", tools.vlx is tried before tools.vlxbin, and the
    // first one that exists is the only one compiled.
    for (char const* extension : {".vlx", ".vlxbin"}) {
        FileSpec candidate(folder.getAbsoluteURI() + String("/") + name + String(extension));
        if (candidate.exists())
            return container.compile(candidate, false, filter);
    }
    return 0;
}

int TressilTalkLiveObject::loadStartupScripts(
    String const& name, VlScript::Engine* engine, FileSpec const* file, FileFilter const& filter)
{
    // The container lives just for this call, so the compiled scripts have to be executed before
    // it returns.
    VlScript::ScriptContainer container(true);
    loadStartupScripts(name, container, file, filter);
    return container.execute(engine, kExecutionArgument);
}

int TressilTalkLiveObject::loadAppScript(
    String const& name, VlScript::Engine* engine, FileSpec const* file, FileFilter const& filter)
{
    VlScript::ScriptContainer container(true);
    loadAppScript(name, container, file, filter);
    return container.execute(engine, kExecutionArgument);
}

}  // namespace VlObjects
