/*
 * Collects scripts that compile without error and runs them later in an engine. compileText
 * compiles in the runtime's scratch realm only to find errors and keeps the source text; execute
 * hands those texts to the engine in the order they were added. Failures return a code and leave
 * their details in mError.
 */
#include "VlScript/ScriptContainer.h"
#include "VlCore/File.h"
#include "js/EngineImpl.h"

namespace VlScript {

using namespace VlCore;
using namespace VlCore::detail;

ScriptContainer::ScriptContainer(bool) {}
ScriptContainer::~ScriptContainer() = default;

int ScriptContainer::compile(FileSpec const& file, bool, Filter const& filter)
{
    // A file the filter refuses counts as success and adds nothing.
    if (filter && !filter(file))
        return 0;
    File reader(file);
    String text;
    if (file.isFolder() || reader.open("r") != 0 || reader.readAll(text) != 0) {
        mError.clear();
        mError.push(2, String("Cannot read the file"));
        mError.setLocation(file.getPath(), 0);
        return 2;
    }
    return compileText(text, file.getPath());
}

int ScriptContainer::compileText(String const& text, String const& fileName)
{
    JSContext* cx = Runtime::cx();
    if (!cx)
        return 1;
    JS::RootedObject scratch(cx, Runtime::get()->scratchGlobal());
    if (!scratch)
        return 1;
    JSAutoRealm realm(cx, scratch);
    std::string file = fileName.encode();
    JS::CompileOptions options(cx);
    options.setFileAndLine(file.c_str(), 1);
    JS::SourceText<char16_t> source;
    // Borrowed means the source does not copy the characters; text outlives the compilation.
    if (!source.init(cx, text.data(), text.length(), JS::SourceOwnership::Borrowed)
        || !JS::Compile(cx, options, source)) {
        mError.clear();
        takePendingError(cx, mError);
        return mError.getCode();
    }
    mScripts.push_back(Script {text, fileName});
    return 0;
}

int ScriptContainer::execute(Engine* engine, unsigned timeLimit)
{
    if (!engine)
        return 1;
    // Stops at the first failure, though the effects of earlier scripts remain. The limit is
    // passed anew for each script, so two scripts with 1000 ms may take 2000 ms together.
    for (auto const& script : mScripts) {
        int code = engine->evaluate(script.text, nullptr, 0, script.fileName, 1, timeLimit);
        if (code != 0) {
            mError = engine->getLastError();
            return code;
        }
    }
    return 0;
}

String ScriptContainer::errorMessage(Error const& error)
{
    return error.getFullText();
}

}  // namespace VlScript
