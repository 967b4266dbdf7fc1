// The debugger backend: requests of the debugger.
#include "DebugProtocol.h"
#include "IDEBackend.h"
#include "IDEBackendData.h"
#include "IDEEngineData.h"
#include "IDEErrors.h"
#include "TressilTalkMessage.h"
#include "VlScript/DebugAPI.h"
#include "VlScript/Engine.h"

namespace VlObjects {

using DebugProtocol::fromSo;
using DebugProtocol::headerValue;
using DebugProtocol::parseNumber;
using DebugProtocol::toSo;
using VlCore::String;
using VlCore::XML;

namespace {

// The error's own full text is used only if it carries this very code and has a text; otherwise
// the text is looked up from the code. Handing the code back lets a caller fill the result and
// return in one statement.
long fail(long code, SoString& result, const VlCore::Error* error = nullptr)
{
    const String text = error != nullptr && error->getCode() == code && !error->getText().empty()
        ? error->getFullText()
        : VlCore::Error::textForCode(static_cast<std::int32_t>(code));
    result = toSo(text);
    return code;
}

// Answers with a fixed text instead of the one that belongs to kGeneral, so a busy engine can be
// told from other general errors.
long busy(SoString& result)
{
    result.assign("ENGINE BUSY");
    return IDEErrors::kGeneral;
}

String header(const TressilTalk::Message& message, const char* name)
{
    return fromSo(message.getUserHeaderValue(name));
}

}  // namespace

// All ways out of answerRequest pass through here, so error texts get their wire form just as good
// answers do.
long IDEBackend::processMessage(TressilTalk::Message& message, SoString& result)
{
    const long code = answerRequest(message, result);
    result = DebugProtocol::wireBody(result);
    return code;
}

// Takes the command from the Command header or, when that is empty, from the root element of an
// XML body. It then finds or makes a record for the named engine, carries the command out and
// takes down what was made for this request alone.
long IDEBackend::answerRequest(TressilTalk::Message& message, SoString& result)
{
    result.assign("");
    if (mData == nullptr)
        return fail(IDEErrors::kNotSupported, result);
    learnDebugger(message);
    SoString command = message.getUserHeaderValue("Command");
    const bool xmlForm = command.length() == 0;
    std::unique_ptr<XML> xml;
    if (xmlForm) {
        VlCore::Error error;
        // A body that does not parse ends the request here with the parser's code and text, before
        // a record exists that would need removing.
        xml = XML::parse(fromSo(message.mBody), error);
        if (!xml) {
            result = toSo(error.getFullText());
            return error.getCode();
        }
        command = toSo(xml->getName());
    }
    const int id = DebugProtocol::commandID(command);
    const String engineName = xmlForm ? xml->getAttribute(String("engine")) : header(message, "Engine");

    IDEEngineData* record = findRecord(engineName);
    VlScript::Engine* temporaryEngine = nullptr;
    IDEEngineData* temporary = nullptr;
    if (record == nullptr) {
        // With no record yet, the id decides. Below 0x1000 the named engine must be the current
        // one, and its new record stays after the request. Ids from 0x2000, and a run-file request
        // that names an engine, fetch the engine for this request only. The rest go on with a null
        // record.
        if (id < 0x1000) {
            VlScript::Engine* current = VlScript::Engine::getCurrent();
            if (current == nullptr || current->getName() != engineName)
                return fail(IDEErrors::kNotSupported, result);
            record = addRecord(current, false, false);
        } else if ((id == DebugProtocol::kRunFile && !engineName.empty()) || id >= 0x2000) {
            // The count is raised and lowered in pairs around the call, so an outer count survives
            // it.
            ++mData->mBusy;
            temporaryEngine = getEngine(engineName);
            --mData->mBusy;
            if (temporaryEngine == nullptr)
                return fail(IDEErrors::kNoEngine, result);
            record = temporary = addRecord(temporaryEngine, false, true);
        }
    }
    long code = 0;
    // Only the header form is refused here. An unknown XML element is let through, because the
    // default case of answerCommand can pass the whole element to executePlatform.
    if (!xmlForm && id == DebugProtocol::kUnknown) {
        code = fail(IDEErrors::kNotSupported, result);
    } else if (DebugProtocol::isRunCommand(id)) {
        code = runCommand(id, xmlForm, xml.get(), message, record);
    } else {
        code = answerCommand(id, xmlForm, xml.get(), message, record, engineName, result);
    }
    // The record goes before its engine is released, because the destructor of IDEEngineData still
    // hands the engine to releaseContext.
    if (temporary != nullptr) {
        removeRecord(temporary);
        ++mData->mBusy;
        releaseEngine(temporaryEngine);
        --mData->mBusy;
    }
    return code;
}

// The answer to one request of a kind that is neither unknown nor a run command.
long IDEBackend::answerCommand(int id, bool xmlForm, XML* xml, TressilTalk::Message& message, IDEEngineData* record,
    const String& engineName, SoString& result)
{
    long code = 0;
    switch (id) {
    // The level is set first because the notification reads it back from the same debug interface.
    case DebugProtocol::kSwitchFrame:
        if (record->mDebugAPI != nullptr)
            record->mDebugAPI->setContextLevel(static_cast<int>(parseNumber(message.mBody)));
        sendFrameNotification(record);
        break;
    case DebugProtocol::kGetScript: {
        String text;
        const String scriptID = xmlForm ? xml->getAttribute(String("id")) : header(message, "ScriptID");
        code = getScript(engineName, scriptID, text);
        if (code != 0) {
            // The return value can be dropped, as code already holds the same number; the call is
            // made for the text.
            fail(code, result);
        } else if (xmlForm) {
            // The XML form wraps the source in a script element that repeats the requested id; the
            // header form gets the bare source.
            XML reply(String("script"));
            reply.setAttribute(String("id"), scriptID);
            DebugProtocol::addCDATA(reply, text);
            result = toSo(reply.toXMLString());
        } else {
            result = toSo(text);
        }
        break;
    }
    case DebugProtocol::kPutScript:
        break;
    case DebugProtocol::kConnect: {
        String text;
        getEngines(text);
        if (xmlForm) {
            // An XML connect also switches the backend to XML, as kUseXML does; a header connect
            // leaves the setting as it is.
            mData->mXML = true;
            std::unique_ptr<XML> reply = enginesElement(text);
            reply->setAttribute(String("engine"), engineName);
            result = toSo(reply->toXMLString());
        } else {
            result = toSo(text);
        }
    } break;
    case DebugProtocol::kRunFile:
        code = runFileRequest(xmlForm, xml, message, record, result);
        break;
    case DebugProtocol::kGetInfo:
        result = DebugProtocol::infoText();
        break;
    case DebugProtocol::kUser: {
        String text;
        code = userMessage(fromSo(message.mBody), text);
        result = toSo(text);
        break;
    }
    case DebugProtocol::kToFront: {
        // Both forms are brought to one "tofront" element, so one call serves them. A copied XML
        // request keeps its own attributes, and only the header form needs its id filled in.
        XML request(xmlForm ? *xml : XML(String()));
        request.setName(String("tofront"));
        if (!xmlForm)
            request.setAttribute(String("id"), header(message, "ID"));
        code = executePlatform(request, record, engineName, result);
        break;
    }
    case DebugProtocol::kProfilerData:
        code = profilerData(engineName, record, result);
        break;
    case DebugProtocol::kUseXML:
        mData->mXML = true;
        break;
    case DebugProtocol::kGetTOC:
    case DebugProtocol::kGetPackage: {
        XML request(xmlForm ? *xml : XML(String()));
        request.setName(String(id == DebugProtocol::kGetTOC ? "get-map" : "get-package"));
        code = executePlatform(request, record, engineName, result);
        break;
    }
    case DebugProtocol::kGetScripts:
        code = scriptsReply(xmlForm, engineName, result);
        break;
    case DebugProtocol::kEval:
    case DebugProtocol::kEvalXML:
        // The current engine can evaluate only while it is held in a break; otherwise the request
        // is answered as busy. An engine that is not the current one passes this check.
        if (record->mEngine == VlScript::Engine::getCurrent() && !record->mInBreak)
            code = busy(result);
        else
            code = evalRequest(message, record, result);
        break;
    case DebugProtocol::kVariables:
        code = variables(message, record, result);
        break;
    default:
        if (xmlForm)
            code = executePlatform(*xml, record, engineName, result);
        break;
    }
    return code;
}

// Stores how the script is to go on and passes the command to the debug interface, if there is
// one. The answer is 0 in each case, and the result keeps the empty text set by answerRequest.
long IDEBackend::runCommand(int id, bool xmlForm, const XML* xml, TressilTalk::Message& message, IDEEngineData* record)
{
    VlScript::Engine* engine = record->mEngine;
    VlCore::Error error;
    if (xmlForm) {
        // Either spelling counts: "true" matches the text, while "1" is caught by the number.
        mData->mShutdown = xml->getAttribute(String("shutdown")) == String("true")
            || parseNumber(toSo(xml->getAttribute(String("shutdown")))) != 0;
        if (record->mDebugAPI != nullptr)
            record->mDebugAPI->executeXML(*xml, error);
    } else {
        mData->mShutdown = parseNumber(message.getUserHeaderValue("Shutdown")) != 0;
        engine->setProfilingLevel(static_cast<int>(parseNumber(message.getUserHeaderValue("Profiling"))));
        const std::uint32_t flags = static_cast<std::uint32_t>(parseNumber(message.getUserHeaderValue("DebugFlags")));
        // Only the bits of 0x403 are taken from the request; the engine keeps its others. With 0x7
        // requested and 0x412 set, 0x7 gives 0x3 and 0x412 gives 0x10, so the new flags are 0x13
        // and the old 0x400 is cleared.
        engine->setDebugFlags((flags & 0x403u) | (engine->getDebugFlags() & ~0x403u));
        if (record->mDebugAPI != nullptr)
            record->mDebugAPI->command(id, parseNumber(message.getUserHeaderValue("IgnoreErrors")) != 0);
    }
    // Halt ends the script (also through the context check while it runs); Stop pauses it at its
    // next step, which the debug interface has been told.
    record->mStop = id == DebugProtocol::kHalt;
    // From here on an eval for the current engine is answered as busy, until the flag is set
    // again.
    record->mInBreak = false;
    return 0;
}

void IDEBackend::sendFrameNotification(IDEEngineData* record)
{
    // The unique_ptr owns the message and frees it after the send. Without a debug interface the
    // notice goes out with no position headers.
    std::unique_ptr<TressilTalk::Message> note(newNotification("Frame", record->mName));
    VlScript::DebugAPI* api = record->mDebugAPI;
    if (api != nullptr) {
        note->setHeader("ScriptID", headerValue(toSo(api->getSourceFile())).text());
        note->setHeader("CurrentLine", static_cast<long>(api->getSourceLine() - 1));
        note->setHeader("Frames", static_cast<long>(api->getStackDepth()));
        note->setHeader("Frame", static_cast<long>(api->getContextLevel()));
    }
    // A lost frame notice changes nothing here: the switch has been made.
    (void)send(*note);
}

// Uses the engine's own debug interface when the record has one, else the static entry, so a null
// record is allowed. Success is judged by the reply alone.
long IDEBackend::executePlatform(const XML& request, IDEEngineData* record, const String& engineName, SoString& result)
{
    VlCore::Error error;
    std::unique_ptr<XML> reply = record != nullptr && record->mDebugAPI != nullptr
        ? record->mDebugAPI->executeXML(request, error)
        : VlScript::DebugAPI::executeStaticXML(request, error);
    // A missing reply must not be answered with 0, so an error without a code becomes kGeneral.
    // The two codes then differ, and fail takes the text that belongs to kGeneral.
    if (!reply)
        return fail(error.getCode() != 0 ? error.getCode() : IDEErrors::kGeneral, result, &error);
    reply->setAttribute(String("engine"), engineName);
    result = toSo(reply->toXMLString());
    return 0;
}

// Without a record the file is run through runFile; with one, its text is evaluated in that
// record's engine.
long IDEBackend::runFileRequest(
    bool xmlForm, XML* xml, TressilTalk::Message& message, IDEEngineData* record, SoString& result)
{
    if (record == nullptr) {
        // Any current engine blocks the run, not just one of a certain name.
        if (VlScript::Engine::getCurrent() != nullptr)
            return busy(result);
        const String file = xmlForm ? xml->getAttribute(String("file")) : header(message, "File");
        // An XML request without a source child runs with an empty text; the header form carries
        // the text in its body.
        const XML* source = xmlForm ? xml->find(String("source")) : nullptr;
        const String text = xmlForm ? (source ? source->getText() : String()) : fromSo(message.mBody);
        const int code = runFile(VlCore::FileSpec(file), text);
        return code != 0 ? fail(code, result) : 0;
    }
    if (record->mEngine->isRunning())
        return busy(result);
    if (xmlForm) {
        // The caller's element is renamed in place. answerRequest has already taken the command
        // from the old name and does not read it again.
        xml->setName(String("eval"));
        return executePlatform(*xml, record, record->mName, result);
    }
    // The header form is recast as an Eval message: the file name becomes the ScriptID, and the
    // body stays the source.
    TressilTalk::Message request;
    request.setHeader("Command", "Eval");
    request.setHeader("ScriptID", message.getUserHeaderValue("File").text());
    request.mBody = message.mBody;
    return evalRequest(request, record, result);
}

long IDEBackend::evalRequest(const TressilTalk::Message& request, IDEEngineData* record, SoString& result)
{
    VlCore::Error error;
    const String reply = eval(record->mEngine, request, error);
    // Failure is told by the error object, not by the reply, so an empty reply is a valid answer.
    if (error.isError())
        return fail(error.getCode(), result, &error);
    result = toSo(reply);
    return 0;
}

// Translates the header request into a "get-properties" element, with the message body as the
// object, and turns the XML answer into the reply format for variables.
long IDEBackend::variables(TressilTalk::Message& message, IDEEngineData* record, SoString& result)
{
    XML request(String("get-properties"));
    request.setAttribute(String("engine"), record->mName);
    request.setAttribute(String("object"), fromSo(message.mBody));
    request.setAttribute(String("exclude"), header(message, "Exclude"));
    SoString max;
    // Going through a number and back makes sure that the attribute holds a number, whatever the
    // header contained.
    max << parseNumber(message.getUserHeaderValue("MaxArrayElements"));
    request.setAttribute(String("max"), fromSo(max));
    request.setAttribute(String("all"), String("true"));
    VlCore::Error error;
    // Unlike executePlatform there is no static fallback: without a debug interface the reply
    // stays null and the request fails.
    std::unique_ptr<XML> reply = record->mDebugAPI != nullptr ? record->mDebugAPI->executeXML(request, error) : nullptr;
    if (!reply)
        return fail(error.getCode() != 0 ? error.getCode() : IDEErrors::kNotSupported, result, &error);
    result = DebugProtocol::variablesReply(*reply);
    return 0;
}

// A stored profile is handed out once. A second request finds it gone and asks the live debug
// interface; with neither at hand the lines are made from an empty list.
long IDEBackend::profilerData(const String& engineName, IDEEngineData* record, SoString& result)
{
    std::vector<VlScript::ProfilerData> records;
    auto stored = mData->mProfiles.find(engineName.str());
    if (stored != mData->mProfiles.end()) {
        // The records are moved out first, since erasing the entry destroys them.
        records = std::move(stored->second);
        mData->mProfiles.erase(stored);
    }
    if (records.empty() && record != nullptr && record->mDebugAPI != nullptr)
        records = record->mDebugAPI->getProfilerData();
    result = DebugProtocol::profileLines(records);
    return 0;
}

}  // namespace VlObjects
