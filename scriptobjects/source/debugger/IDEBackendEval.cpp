// The debugger backend: evaluation of the debugger's scripts, script files and the scripts folder.
#include "DebugProtocol.h"
#include "IDEBackend.h"
#include "IDEBackendData.h"
#include "IDEBackendFilter.h"
#include "IDEEngineData.h"
#include "IDEErrors.h"
#include "TressilTalkMessage.h"
#include "VlCore/File.h"
#include "VlScript/DebugAPI.h"
#include "VlScript/Engine.h"
#include "VlScript/ParserAPI.h"
#include "VlScript/ScriptContainer.h"

#include <cstdlib>

namespace VlObjects {

using DebugProtocol::escapeList;
using DebugProtocol::fromSo;
using DebugProtocol::parseNumber;
using DebugProtocol::toSo;
using VlCore::String;
using VlCore::XML;

namespace {

// Splits script IDs into file paths, read from disk, and names, looked up through getScript. The
// empty test comes first so that the first character exists when it is read.
bool isPathID(const String& id)
{
    return !id.empty() && (id[0] == u'/' || id[0] == u'~');
}

// The settings an evaluation changes, put back however it ends.
class EngineSettings {
public:
    // The engine must not be null and must outlive this object, because the destructor writes the
    // saved values back through the pointer.
    explicit EngineSettings(VlScript::Engine* engine)
        : mEngine(engine)
        , mDebugLevel(engine->getDebugLevel())
        , mProfilingLevel(engine->getProfilingLevel())
        , mFlags(engine->getDebugFlags())
    {
    }
    ~EngineSettings()
    {
        mEngine->setDebugLevel(mDebugLevel);
        mEngine->setProfilingLevel(mProfilingLevel);
        mEngine->setDebugFlags(mFlags);
    }
    EngineSettings(const EngineSettings&) = delete;
    EngineSettings& operator=(const EngineSettings&) = delete;

private:
    VlScript::Engine* mEngine;
    int mDebugLevel;
    int mProfilingLevel;
    std::uint32_t mFlags;
};

// Changes the parser's include path for a limited time and puts the old one back on every exit.
// With a null parser all operations do nothing, so callers need no test of their own.
class IncludePath {
public:
    explicit IncludePath(VlScript::ParserAPI* parser) : mParser(parser)
    {
        if (mParser != nullptr)
            mSaved = mParser->getIncludePath();
    }
    ~IncludePath() { restore(); }
    IncludePath(const IncludePath&) = delete;
    IncludePath& operator=(const IncludePath&) = delete;
    void prepend(const String& folder)
    {
        // Builds on the saved path, not the current one, so a second call replaces the first
        // folder instead of adding to it. With "/lib" saved, prepending "/scripts" gives
        // "/scripts;/lib".
        if (mParser != nullptr)
            mParser->setIncludePath(folder + String(";") + mSaved);
    }
    // Can run more than once: eval calls it after compiling and the destructor calls it again,
    // writing the same saved value.
    void restore()
    {
        if (mParser != nullptr)
            mParser->setIncludePath(mSaved);
    }

private:
    VlScript::ParserAPI* mParser;
    String mSaved;
};

// Counts an evaluation for as long as the object lives, so early returns cannot leave the count
// raised. A count, not a flag, keeps nested evaluations correct.
class EvalDepth {
public:
    explicit EvalDepth(int& depth) : mDepth(depth) { ++mDepth; }
    ~EvalDepth() { --mDepth; }
    EvalDepth(const EvalDepth&) = delete;
    EvalDepth& operator=(const EvalDepth&) = delete;

private:
    int& mDepth;
};

// Replaces a leading tilde with the HOME folder: with HOME set to "/home/u", "~/a.js" becomes
// "/home/u/a.js". If HOME is unset, the tilde is just dropped. The ID must not be empty, since its
// first character is read unchecked.
String resolvePath(const String& id)
{
    if (id[0] != u'~')
        return id;
    const char* home = std::getenv("HOME");
    return String(home != nullptr ? home : "") + String(id.str().substr(1));
}

// UTF-16 and UTF-32 files by their byte-order mark; all others are UTF-8.
String decodeScript(const std::string& bytes)
{
    // Joins two bytes into one UTF-16 unit; the bytes 41 00 give 0x0041 in little-endian order.
    // The casts to unsigned char keep bytes from 0x80 up from being sign-extended into the other
    // half.
    auto unit16 = [&](std::size_t at, bool little) {
        return static_cast<char16_t>(little
                ? (static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8)
                : (static_cast<unsigned char>(bytes[at]) << 8 | static_cast<unsigned char>(bytes[at + 1])));
    };
    // The length is passed explicitly because some marks contain zero bytes, which would end a C
    // string early.
    auto starts = [&](const char* mark, std::size_t length) {
        return bytes.size() >= length && bytes.compare(0, length, mark, length) == 0;
    };
    std::u16string out;
    // The four-byte marks must be tested before the two-byte ones: the little-endian UTF-32 mark
    // begins with FF FE, which is also the whole UTF-16 mark.
    if (starts("\xFF\xFE\x00\x00", 4) || starts("\x00\x00\xFE\xFF", 4)) {
        const bool little = bytes[0] == '\xFF';
        // Starts after the mark and takes whole groups of four; one to three leftover bytes at the
        // end are ignored.
        for (std::size_t at = 4; at + 3 < bytes.size(); at += 4) {
            std::uint32_t c = 0;
            for (int i = 0; i < 4; ++i)
                c |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + (little ? i : 3 - i)]))
                    << (8 * i);
            // Values above the Unicode range and lone surrogates are not valid characters, so each
            // becomes the replacement character.
            if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
                out += u'\uFFFD';
            } else if (c >= 0x10000) {
                // Characters above 0xFFFF need a surrogate pair. For 0x1F600 the remainder is
                // 0xF600; its upper bits 0x3D give 0xD83D and its lower ten bits 0x200 give
                // 0xDE00.
                c -= 0x10000;
                out += static_cast<char16_t>(0xD800 + (c >> 10));
                out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
            } else {
                out += static_cast<char16_t>(c);
            }
        }
        return String(out);
    }
    if (starts("\xFF\xFE", 2) || starts("\xFE\xFF", 2)) {
        const bool little = bytes[0] == '\xFF';
        for (std::size_t at = 2; at + 1 < bytes.size(); at += 2)
            out += unit16(at, little);
        return String(out);
    }
    const std::size_t skip = starts("\xEF\xBB\xBF", 3) ? 3 : 0;
    String text;
    text.decode(bytes.data() + skip, bytes.size() - skip);
    return text;
}

// Fields of one escaped list line.
std::vector<String> listFields(const std::u16string& line)
{
    // Starts with one field, so the result is never empty and callers may read the first field
    // even for an empty line.
    std::vector<String> fields(1);
    std::u16string current;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char16_t c = line[i];
        // An escaped character is taken literally, except n, which stands for a newline. Thus
        // "a\,b,c" yields the two fields "a,b" and "c". A lone backslash at the end of the line is
        // dropped.
        if (c == u'\\' && i + 1 < line.size()) {
            const char16_t n = line[++i];
            current += n == u'n' ? u'\n' : n;
        } else if (c == u',') {
            fields.back() = String(current);
            current.clear();
            fields.emplace_back();
        } else if (c != u'\\') {
            current += c;
        }
    }
    fields.back() = String(current);
    return fields;
}

}  // namespace

String IDEBackend::eval(VlScript::Engine* engine, const void* request, VlCore::Error& error)
{
    // The pointer must really refer to a TressilTalk::Message, as the cast cannot check it. A null
    // request gives an empty result and leaves the error untouched.
    return request != nullptr ? eval(engine, *static_cast<const TressilTalk::Message*>(request), error) : String();
}

// Without a Command header the body is XML and goes to the record's debug API. Otherwise the body,
// or the script named by ScriptID, is compiled first and then evaluated, in the selected frame if
// the engine is paused or as a fresh run if not.
String IDEBackend::eval(VlScript::Engine* engine, const TressilTalk::Message& request, VlCore::Error& error)
{
    if (mData == nullptr || engine == nullptr) {
        error.push(IDEErrors::kNotSupported);
        return String();
    }
    engine->clearError();
    EvalDepth depth(mData->mEvaluating);
    IDEEngineData* record = findRecord(engine);
    const SoString command = request.getUserHeaderValue("Command");
    if (command.length() == 0) {
        VlCore::Error parseError;
        std::unique_ptr<XML> xml = XML::parse(fromSo(request.mBody), parseError);
        if (!xml) {
            error = parseError;
            return String();
        }
        // The XML form depends on a registered engine with a debug API; the text form below also
        // works without a record.
        if (record == nullptr || record->mDebugAPI == nullptr) {
            error.push(IDEErrors::kNotSupported);
            return String();
        }
        const String file = xml->getAttribute(String("file"));
        if (xml->hasAttribute(String("file")) && xml->find(String("source")) == nullptr) {
            if (!file.empty() && file[0] == u'(')
                return String();
            String text;
            // Here getScript serves as an existence test for a named script; the request itself
            // goes to the debug API unchanged.
            if (!isPathID(file) && getScript(record->mName, file, text) != 0)
                return String();
        }
        std::unique_ptr<XML> reply = record->mDebugAPI->executeXML(*xml, error);
        return reply ? reply->toXMLString() : String();
    }

    const String scriptID = fromSo(request.getUserHeaderValue("ScriptID"));
    String text = fromSo(request.mBody);
    // A body takes precedence over the stored script; the ID then just names the text for the
    // compiler and the engine.
    if (!scriptID.empty() && text.empty()) {
        if (scriptID[0] == u'(') {
            error.push(IDEErrors::kNotSupported);
            return String();
        }
        if (isPathID(scriptID)) {
            // readScriptFile has already put its own error into the object, so none is added here,
            // unlike in the branch below.
            if (readScriptFile(scriptID, text, error) != 0)
                return String();
        } else if (getScript(engine->getName(), scriptID, text) != 0) {
            error.push(IDEErrors::kNotSupported);
            return String();
        }
    }
    IncludePath includePath(static_cast<VlScript::ParserAPI*>(engine->getInterface(VlScript::kParserAPI)));
    // Lets a script loaded by path find its includes beside itself; an ID that is not a path has
    // no such folder.
    if (isPathID(scriptID))
        includePath.prepend(VlCore::FileSpec(resolvePath(scriptID)).getParent().getPath());
    const long timeout = parseNumber(request.getUserHeaderValue("ScriptTimeout"));
    const long debugLevel = parseNumber(request.getUserHeaderValue("DebugLevel"));
    const long profiling = parseNumber(request.getUserHeaderValue("Profiling"));
    const std::uint32_t flags = static_cast<std::uint32_t>(parseNumber(request.getUserHeaderValue("DebugFlags")));
    // Cleared before compiling, so that a syntax error or an evaluation in a paused engine leaves
    // an empty profile instead of that of an earlier run.
    mData->mProfiles[engine->getName().str()].clear();

    // Compiling separately catches syntax errors before the engine's debug settings are touched or
    // any of the script runs.
    VlScript::ScriptContainer compiled;
    int code = compiled.compileText(text, scriptID);
    includePath.restore();
    VlCore::Variant value;
    VlScript::DebugAPI* api = IDEEngineData::debugAPIOf(engine);
    if (record != nullptr && record->mDebugAPI != nullptr)
        api = record->mDebugAPI;
    if (code != 0) {
        error = compiled.getLastError();
    } else if (api != nullptr && api->isPaused()) {
        // Stopped in the debugger: in the selected frame.
        code = api->evaluate(text, value, error);
    } else {
        EngineSettings saved(engine);
        engine->setDebugLevel(static_cast<int>(debugLevel));
        engine->setProfilingLevel(static_cast<int>(profiling));
        // Only the bits in 0x403 come from the request; the others keep the engine's values. With
        // 0x801 in the engine and 0x2 requested, the result is 0x802.
        engine->setDebugFlags((flags & 0x403u) | (engine->getDebugFlags() & ~0x403u));
        if (api != nullptr)
            api->resetProfilerData();
        // A timeout of zero or less is passed as 0, which also keeps a negative number from
        // turning into a huge unsigned one.
        code = engine->evaluate(
            text, &value, VlScript::kEvalResult, scriptID, 1, timeout > 0 ? static_cast<unsigned>(timeout) : 0);
        if (code != 0)
            error = engine->getLastError();
        // Collected after failed runs too, and before the saved settings return at the end of this
        // block.
        if (api != nullptr)
            mData->mProfiles[engine->getName().str()] = api->getProfilerData();
    }
    if (code != 0) {
        // Guarantees that a failure reaches the caller with an error set, even if the source of
        // the code supplied no text.
        if (!error.isError())
            error.push(code);
        engine->clearError();
        return String();
    }
    return fromSo(DebugProtocol::evalReply(value));
}

// Returns 0, or 2 with an error when the file cannot be opened or read; text is assigned only on
// success.
int IDEBackend::readScriptFile(const String& path, String& text, VlCore::Error& error) const
{
    VlCore::File reader {VlCore::FileSpec(resolvePath(path))};
    std::string bytes;
    if (reader.open("r") != 0 || reader.readBytes(bytes) != 0) {
        error.push(2, String("Cannot read the file ") + path);
        return 2;
    }
    text = decodeScript(bytes);
    return 0;
}

void IDEBackend::getScripts(const String&, String& text)
{
    // Cleared first, so a missing scripts folder yields an empty listing and not the caller's old
    // text.
    text.clear();
    if (mData == nullptr || !mData->mScriptsFolder.isFolder())
        return;
    IDEBackendFilter filter;
    VlCore::Folder::iterate(mData->mScriptsFolder, filter, true);
    SoString out;
    // Folders come before files, one per line as name and URI. The bare backslash before the
    // newline marks a folder; escaping the fields keeps it distinct from a backslash in a name.
    for (const VlCore::FileSpec& folder : filter.mFolders)
        out << escapeList(toSo(folder.getName())) << "," << escapeList(toSo(folder.getAbsoluteURI())) << "\\\n";
    for (const VlCore::FileSpec& file : filter.mFiles)
        out << escapeList(toSo(file.getName())) << "," << escapeList(toSo(file.getAbsoluteURI())) << "\n";
    text = fromSo(out);
}

long IDEBackend::scriptsReply(bool xmlForm, const String& engineName, SoString& result)
{
    String listing;
    getScripts(engineName, listing);
    String includePath;
    if (VlScript::Engine* engine = VlScript::Engine::findEngine(engineName))
        if (auto* parser = static_cast<VlScript::ParserAPI*>(engine->getInterface(VlScript::kParserAPI)))
            includePath = parser->getIncludePath();
    if (!xmlForm) {
        SoString out = toSo(listing);
        // Ends the listing with a newline if it lacks one, so that the next newline forms a blank
        // line before the include path. The length test must come first, as an empty text has no
        // last character.
        if (out.length() == 0 || out.text()[out.length() - 1] != '\n')
            out << "\n";
        out << "\n" << escapeList(toSo(includePath)) << "\n";
        result = out;
        return 0;
    }
    XML reply(String("scripts"));
    reply.setAttribute(String("includepath"), includePath);
    String rest = listing;
    while (!rest.empty()) {
        std::u16string line = rest.split(u'\n').str();
        // A folder line ends in an unescaped backslash.
        std::size_t slashes = 0;
        // An odd number of trailing backslashes means the last one is the folder mark and is
        // removed. Two are one escaped backslash of the field; three are that plus the mark.
        while (slashes < line.size() && line[line.size() - 1 - slashes] == u'\\')
            ++slashes;
        if (slashes % 2 == 1)
            line.pop_back();
        if (line.empty())
            continue;
        const std::vector<String> fields = listFields(line);
        XML& item = reply.addChild(String("script"));
        item.setAttribute(String("name"), fields[0]);
        const String id = fields.size() > 1 ? fields[1] : String();
        item.setAttribute(String("id"), id);
        // The listing built by getScripts has two fields per line, so this default applies to it;
        // a line with a third field supplies its own state.
        item.setAttribute(String("state"), fields.size() > 2 ? fields[2] : String("exec"));
        // A fourth field marks the script read-only whatever it contains; otherwise the file
        // attributes decide, for path IDs alone.
        const bool readOnly = fields.size() > 3
            || (isPathID(id) && (VlCore::FileSpec(id).getAttributes() & VlCore::FileSpec::kReadOnly) != 0);
        item.setAttribute(String("readonly"), String(readOnly ? "true" : "false"));
    }
    result = toSo(reply.toXMLString());
    return 0;
}

}  // namespace VlObjects
