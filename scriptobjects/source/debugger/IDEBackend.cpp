// The debugger backend: set-up and shut-down, engine records, the context check, contacting
// the debugger and the break loop.
#include "IDEBackend.h"

#include "DebugProtocol.h"
#include "IDEBackendData.h"
#include "IDEBackendWaits.h"
#include "IDEErrors.h"
#include "IDEEngineData.h"
#include "IDEEngineDeletionListener.h"
#include "IDETRHandler.h"
#include "TressilTalkConstants.h"
#include "TressilTalkMessage.h"
#include "TressilTalkSpecifier.h"
#include "VlCore/File.h"
#include "VlCore/FileUtils.h"
#include "VlScript/DebugAPI.h"
#include "VlScript/Engine.h"

#include <algorithm>
#include <cstring>

namespace VlObjects {

using DebugProtocol::fromSo;
using DebugProtocol::headerValue;
using DebugProtocol::toSo;

namespace {

IDEBackend* theBackend = nullptr;
IDEBackendData* theBackendData = nullptr;

const unsigned long kAnySerial = TressilTalkData::TR_INVALID_MESSAGE_NUMBER;

}  // namespace

IDEBackend* IDEBackend::get()
{
    return theBackend;
}

IDEBackend::IDEBackend(const char* name) : mData(nullptr)
{
    // One backend per process: a second one would fight the first over the engines' hooks.
    if (theBackend != nullptr)
        return;
    theBackend = this;
    SoString endpointName;
    if (name != nullptr && name[0] != '\0') {
        endpointName.assign(name);
    } else if (TressilTalk* main = TressilTalk::get(nullptr)) {
        endpointName = main->getAppName();
    }
    endpointName << "#vdbg";
    TressilTalk::Specifier debugger("vorlangkit", true);
    debugger.setSuffix(SoString("dbg"));

    mData = new IDEBackendData();
    mData->mBackend = this;
    mData->mDebuggerSpecifier = debugger;
    mData->mAppName = VlCore::String(name != nullptr ? name : "");
    mData->mEncoder = VlCore::Encoder::find("UTF-8");
    mData->mEndpoint = new TressilTalk(endpointName.text(), new IDETRHandler(this), false, nullptr);
    theBackendData = mData;

    if (VlCore::FileUtils::getStartupDir(mData->mScriptsFolder) == 0)
        mData->mScriptsFolder.changePath(VlCore::String("../../../scripts"));

    VlCore::Context* context = VlCore::Context::get();
    mData->mPreviousCheck = context->getCheck();
    mData->mPreviousCheckData = context->getCheckData();
    context->setCheck(&IDEBackend::contextCheck, this);
    mData->mDeletions = std::make_unique<IDEEngineDeletionListener>(this);
}

IDEBackend::~IDEBackend()
{
    if (mData == nullptr)
        return;
    mData->mDeletions.reset();
    // No engine keeps calling a backend that is gone.
    for (VlScript::Engine* engine : VlScript::Engine::getAll())
        if (engine->getDebugger() == this)
            engine->setDebugger(nullptr);
    theBackend = nullptr;
    theBackendData = nullptr;
    VlCore::Context::get()->setCheck(mData->mPreviousCheck, mData->mPreviousCheckData);
    delete mData;
    mData = nullptr;
}

void IDEBackend::engineDeleted(VlScript::Engine* engine)
{
    if (mData == nullptr)
        return;
    auto& records = mData->mEngines;
    for (auto it = records.begin(); it != records.end();) {
        if ((*it)->mEngine == engine) {
            IDEEngineData* record = *it;
            it = records.erase(it);
            record->mEngine = nullptr;  // the engine is going: nothing to give back to it
            record->release();
        } else {
            ++it;
        }
    }
    auto profile = mData->mProfiles.find(engine->getName().str());
    if (profile != mData->mProfiles.end())
        mData->mProfiles.erase(profile);
}

int IDEBackend::contextCheck(void* data, void* engineData)
{
    auto* self = static_cast<IDEBackend*>(data);
    IDEBackendData* d = self->mData;
    auto* engine = static_cast<VlScript::Engine*>(engineData);
    IDEEngineData* record = engine != nullptr ? self->findRecord(engine) : nullptr;
    // The break loop pumps on its own; a check inside it must not re-enter.
    if (record == nullptr || !record->mInBreak)
        self->processMessages();
    auto previous
        = [d, engineData] { return d->mPreviousCheck ? d->mPreviousCheck(d->mPreviousCheckData, engineData) : 1; };
    if (engine == nullptr)
        return previous();
    record = self->findRecord(engine);
    if (record != nullptr && record->mStop) {
        record->mStop = false;
        return 0;
    }
    if (engine->getLastError().getCode() == IDEErrors::kScriptEnded)
        return 0;
    return previous();
}

IDEEngineData* IDEBackend::findRecord(VlScript::Engine* engine) const
{
    if (mData == nullptr)
        return nullptr;
    for (IDEEngineData* record : mData->mEngines)
        if (record->mEngine == engine)
            return record;
    return nullptr;
}

IDEEngineData* IDEBackend::findRecord(const VlCore::String& name) const
{
    if (mData == nullptr)
        return nullptr;
    for (IDEEngineData* record : mData->mEngines)
        if (record->mName == name)
            return record;
    return nullptr;
}

IDEEngineData* IDEBackend::addRecord(VlScript::Engine* engine, bool withBackend, bool temporary)
{
    auto* record = new IDEEngineData(withBackend ? this : nullptr, engine, temporary);
    mData->mEngines.push_back(record);
    return record;
}

void IDEBackend::removeRecord(IDEEngineData* record)
{
    auto& records = mData->mEngines;
    auto it = std::find(records.begin(), records.end(), record);
    if (it == records.end())
        return;
    records.erase(it);
    record->release();
}

SoString IDEBackend::getDebuggerSpecifier() const
{
    return mData ? mData->mDebuggerSpecifier : SoString();
}

void IDEBackend::setDisconnected()
{
    if (mData != nullptr)
        mData->mDisconnected = true;
}

TressilTalk* IDEBackend::getInternalTressilTalk() const
{
    return mData != nullptr && mData->mBusy <= 0 ? mData->mEndpoint : nullptr;
}

VlCore::FileSpec IDEBackend::getScriptsFolder() const
{
    return mData ? mData->mScriptsFolder : VlCore::FileSpec();
}

void IDEBackend::setScriptsFolder(const VlCore::FileSpec& folder)
{
    if (mData != nullptr)
        mData->mScriptsFolder = folder;
}

void IDEBackend::learnDebugger(const TressilTalk::Message& message)
{
    if (!mData->mDebuggerVersion.empty())
        return;
    if (message.mSender.length() > 0)
        mData->mDebuggerSpecifier = message.mSender;
    mData->mDebuggerVersion = fromSo(message.getUserHeaderValue("ProtocolVersion"));
}

bool IDEBackend::debuggerRuns() const
{
    return TressilTalk::targetIsRunning(mData->mDebuggerSpecifier);
}

TressilTalk::Message* IDEBackend::newNotification(const char* command, const VlCore::String& engineName) const
{
    auto* message = new TressilTalk::Message();
    message->mTarget = mData->mDebuggerSpecifier;
    message->mType.assign(DebugProtocol::kMessageType);
    message->setHeader("ProtocolVersion", DebugProtocol::kProtocolVersion);
    if (!mData->mXML && command != nullptr)
        message->setHeader("Command", command);
    if (!mData->mXML && !engineName.empty())
        message->setHeader("Engine", headerValue(toSo(engineName)).text());
    return message;
}

bool IDEBackend::send(TressilTalk::Message& message)
{
    message.mBody = DebugProtocol::wireBody(message.mBody);
    return mData->mEndpoint != nullptr && mData->mEndpoint->send(message, false, 0, nullptr);
}

std::unique_ptr<VlCore::XML> IDEBackend::enginesElement(const VlCore::String& engines)
{
    auto list = std::make_unique<VlCore::XML>(VlCore::String("engines"));
    VlCore::String rest = engines;
    while (!rest.empty()) {
        const std::u16string line = rest.split(u'\n').str();
        const std::u16string state = u",running";
        const bool running
            = line.size() > state.size() && line.compare(line.size() - state.size(), state.size(), state) == 0;
        // The name as it is, without the list's escapes.
        std::u16string name;
        const std::size_t end = running ? line.size() - state.size() : line.size();
        for (std::size_t i = 0; i < end; ++i) {
            if (line[i] == u'\\' && i + 1 < end) {
                ++i;
                name += line[i] == u'n' ? u'\n' : line[i];
            } else {
                name += line[i];
            }
        }
        VlCore::XML& item = list->addChild(VlCore::String("engine"));
        item.setAttribute(VlCore::String("name"), VlCore::String(name));
        item.setAttribute(VlCore::String("state"), VlCore::String(running ? "running" : "active"));
    }
    return list;
}

bool IDEBackend::contact(const VlCore::String& engineName, const SoString& parameters, const VlCore::XML* breakState)
{
    if (!debuggerRuns()) {
        if (!TressilTalk::launchTarget(mData->mDebuggerSpecifier, SoString("-RemoteLaunch"), 0, nullptr))
            return false;
        const std::int64_t deadline = VlCore::Time::getUTCMilliseconds() + IDEBackendWaits::launchWaitMilliseconds();
        while (!debuggerRuns()) {
            if (VlCore::Time::getUTCMilliseconds() >= deadline)
                return false;
            VlCore::Thread::sleep(static_cast<unsigned>(IDEBackendWaits::launchPollMilliseconds()));
        }
    }
    std::unique_ptr<TressilTalk::Message> request(newNotification("ConnectRequest", engineName));
    VlCore::String engines;
    ++mData->mBusy;
    getEngines(engines);
    --mData->mBusy;
    if (mData->mXML) {
        VlCore::XML body(VlCore::String("connect-request"));
        body.setAttribute(VlCore::String("engine"), engineName);
        body.setAttribute(VlCore::String("reason"), VlCore::String(breakState ? "break" : "launch"));
        if (parameters.length() > 0)
            body.addChild(VlCore::String("argument")).setText(fromSo(parameters));
        body.addChild(enginesElement(engines));
        if (breakState != nullptr)
            body.addChild(std::make_unique<VlCore::XML>(*breakState));
        request->mBody = toSo(body.toXMLString());
    } else {
        request->setHeader("Parameters", headerValue(parameters).text());
        request->mBody = toSo(engines);
    }
    return send(*request);
}

bool IDEBackend::launchIDE(const VlCore::String& engineName, const SoString& parameters)
{
    return mData != nullptr && contact(engineName, parameters, nullptr);
}

void IDEBackend::buildBreakNotification(TressilTalk::Message& message, const VlCore::XML& state) const
{
    const VlCore::XML* frame = state.find(VlCore::String("frame"));
    const VlCore::XML* error = state.find(VlCore::String("error"));
    const auto frames = state.findAll(VlCore::String("stack/frameinfo"));
    const bool isError = error != nullptr && !error->elements().empty();
    message.setHeader("Command", isError ? "Error" : "Break");
    long line = 0;
    if (frame != nullptr) {
        message.setHeader("ScriptID", headerValue(toSo(frame->getAttribute(VlCore::String("file")))).text());
        line = DebugProtocol::parseNumber(toSo(frame->getAttribute(VlCore::String("line")))) - 1;
    }
    message.setHeader("CurrentLine", line);
    message.setHeader("Frames", static_cast<long>(frames.size()));
    message.setHeader("Frame", 0L);
    if (isError) {
        message.setHeader("ErrorCode", headerValue(toSo(error->getAttribute(VlCore::String("id")))).text());
        message.setHeader("ErrorMessage", headerValue(toSo(error->getText())).text());
    }
    SoString body;
    for (const VlCore::XML* info : frames)
        body << toSo(info->getText()) << "\n";
    const VlCore::XML* source = frame != nullptr ? frame->find(VlCore::String("source")) : nullptr;
    if (source != nullptr)
        body << "\n" << toSo(source->getText());
    message.mBody = body;
}

void IDEBackend::start(VlScript::Engine* engine)
{
    if (mData == nullptr || engine == nullptr)
        return;
    IDEEngineData* record = findRecord(engine);
    const std::unique_ptr<VlCore::XML> state = breakState(engine, record);
    if (record == nullptr) {
        if (!contact(engine->getName(), SoString(), state.get())) {
            // Nobody to debug with: the script goes on without debugging.
            engine->setDebugLevel(0);
            return;
        }
        record = addRecord(engine, false, false);
    }
    record->mTemporary = false;
    announceBreak(engine, *state);
    waitInBreak(engine, record);
}

std::unique_ptr<VlCore::XML> IDEBackend::breakState(VlScript::Engine* engine, IDEEngineData* record)
{
    VlScript::DebugAPI* api = IDEEngineData::debugAPIOf(engine);
    if (record != nullptr && record->mDebugAPI != nullptr)
        api = record->mDebugAPI;
    VlCore::Error error;
    std::unique_ptr<VlCore::XML> state
        = api != nullptr ? api->executeXML(VlCore::XML(VlCore::String("get-break")), error) : nullptr;
    if (!state)
        state = std::make_unique<VlCore::XML>(VlCore::String("break"));
    return state;
}

void IDEBackend::announceBreak(VlScript::Engine* engine, const VlCore::XML& state)
{
    mData->mNotification.reset(newNotification(nullptr, engine->getName()));
    TressilTalk::Message& note = *mData->mNotification;
    if (mData->mXML) {
        VlCore::XML body(state);
        body.setAttribute(VlCore::String("engine"), engine->getName());
        note.mBody = toSo(body.toXMLString());
    } else {
        buildBreakNotification(note, state);
    }
    note.mResponseRequest.assign(TressilTalkData::kTypeError);
    TressilTalk::Message copy(note);
    // A debugger that did not get the break is found gone by the break loop's liveness check.
    (void)send(copy);
}

void IDEBackend::waitInBreak(VlScript::Engine* engine, IDEEngineData* record)
{
    mData->mDisconnected = false;
    record->mStop = false;
    record->mInBreak = true;
    std::uint32_t lastCheck = VlCore::Time::getTicks();
    while (true) {
        processMessages();
        record = findRecord(engine);
        if (record == nullptr || !record->mInBreak)
            return;
        if (mData->mDisconnected || record->mStop || !debugIdle(engine)) {
            record->mInBreak = false;
            return;
        }
        if (VlCore::Time::getTicks() - lastCheck >= IDEBackendWaits::aliveCheckTicks()) {
            lastCheck = VlCore::Time::getTicks();
            if (!debuggerRuns()) {
                record->mInBreak = false;
                if (record->mDebugAPI != nullptr)
                    record->mDebugAPI->command(VlScript::DebugAPI::kHalt, true);
                return;
            }
        }
    }
}

void IDEBackend::stop(VlScript::Engine* engine)
{
    if (mData == nullptr)
        return;
    IDEEngineData* record = findRecord(engine);
    // A record made for one request goes with its request.
    if (record == nullptr || record->mTemporary || mData->mEvaluating > 0) {
        mData->mShutdown = false;
        return;
    }
    if (!mData->mShutdown && debuggerRuns()) {
        std::unique_ptr<TressilTalk::Message> note(newNotification("Exit", engine->getName()));
        if (mData->mXML) {
            VlCore::XML body(VlCore::String("exit"));
            body.setAttribute(VlCore::String("engine"), engine->getName());
            note->mBody = toSo(body.toXMLString());
        }
        // The script has ended either way; a debugger that missed it has nothing to resume.
        (void)send(*note);
    }
    removeRecord(record);
    mData->mShutdown = false;
}

void IDEBackend::write(VlScript::Engine* engine, const VlCore::String& text)
{
    if (mData == nullptr || engine == nullptr)
        return;
    if (findRecord(engine) == nullptr && !contact(engine->getName(), SoString(), nullptr))
        return;
    std::unique_ptr<TressilTalk::Message> note(newNotification("Print", engine->getName()));
    if (mData->mXML) {
        VlCore::XML body(VlCore::String("print"));
        body.setAttribute(VlCore::String("engine"), engine->getName());
        DebugProtocol::addCDATA(body, text);
        note->mBody = toSo(body.toXMLString());
    } else {
        note->mBody = toSo(text);
    }
    // Output for a debugger that is gone is dropped, as the script's own output would be.
    (void)send(*note);
}

void IDEBackend::poll(VlScript::Engine*)
{
    processMessages();
}

void IDEBackend::processMessages()
{
    if (mData == nullptr || mData->mBusy > 0 || mData->mEndpoint == nullptr)
        return;
    TressilTalk* endpoint = mData->mEndpoint;
    while (endpoint->processIncomingMessage(kAnySerial, true)) {}
    endpoint->processOutgoingMessage();
}

void IDEBackend::hide(VlScript::Engine*) {}
void IDEBackend::close() {}
void IDEBackend::releaseEngine(VlScript::Engine*) {}
void* IDEBackend::setupContext(VlScript::Engine*)
{
    return nullptr;
}
void IDEBackend::releaseContext(VlScript::Engine*, void*) {}

bool IDEBackend::debugIdle(VlScript::Engine*)
{
    VlCore::Thread::sleep(static_cast<unsigned>(IDEBackendWaits::idleMilliseconds()));
    return true;
}

int IDEBackend::putScript(const VlCore::String&, const VlCore::String&, const VlCore::String&)
{
    return 0;
}

int IDEBackend::userMessage(const VlCore::String&, VlCore::String& text)
{
    text.clear();
    return 0;
}

VlScript::Engine* IDEBackend::getEngine(const VlCore::String& name)
{
    return name.empty() ? nullptr : VlScript::Engine::findEngine(name);
}

void IDEBackend::getEngines(VlCore::String& text)
{
    text.clear();
    const auto engines = VlScript::Engine::getAll();
    VlScript::Engine* current = VlScript::Engine::getCurrent();
    for (VlScript::Engine* engine : engines) {
        if (engine->getName().empty()) {
            if (engines.size() != 1)
                continue;
            engine->setName(VlCore::String("main"));
        }
        VlCore::String line = fromSo(DebugProtocol::escapeList(toSo(engine->getName())));
        if (engine == current && engine->getDebugLevel() != 0 && engine->getDebugger() == this)
            line += VlCore::String(",running");
        text += line + VlCore::String("\n");
    }
}

int IDEBackend::getScript(const VlCore::String& engineName, const VlCore::String& scriptID, VlCore::String& text)
{
    text.clear();
    VlCore::String id = scriptID;
    if (mData != nullptr && !mData->mAppName.empty()) {
        const VlCore::String prefix = mData->mAppName + VlCore::String(":");
        if (id.str().compare(0, prefix.length(), prefix.str()) == 0)
            id = VlCore::String(id.str().substr(prefix.length()));
    }
    IDEEngineData* record = findRecord(engineName);
    if (record == nullptr || record->mDebugAPI == nullptr)
        return IDEErrors::kNotSupported;
    const VlScript::ScriptInfo script = record->mDebugAPI->getScript();
    if (script.id != id)
        return IDEErrors::kNotSupported;
    text = script.source;
    return 0;
}

int IDEBackend::runFile(const VlCore::FileSpec&, const VlCore::String& text)
{
    if (mData == nullptr || mData->mAppName.empty() || mData->mEndpoint == nullptr)
        return IDEErrors::kGeneral;
    TressilTalk::Message message;
    message.mType.assign(TressilTalkData::kTypeVorlang);
    message.mTarget = toSo(mData->mAppName);
    message.setHeader("ProtocolVersion", DebugProtocol::kProtocolVersion);
    message.mBody = toSo(text);
    return send(message) ? 0 : IDEErrors::kGeneral;
}

bool IDEBackend::forwardFile(
    const SoString& target, const VlCore::FileSpec& file, const VlCore::String* text, TressilTalk* endpoint)
{
    if (endpoint == nullptr)
        endpoint = TressilTalk::get(nullptr);
    if (endpoint == nullptr)
        return false;
    VlCore::String contents;
    if (text != nullptr) {
        contents = *text;
    } else {
        VlCore::File reader(file);
        if (reader.open("r") != 0 || reader.readAll(contents) != 0)
            return false;
    }
    const char* comma = std::strchr(target.text(), ',');
    SoString destination(target.text(), comma != nullptr ? comma - target.text() : -1);
    if (std::strstr(destination.text(), "#vdbg") == nullptr)
        destination << "#vdbg";
    TressilTalk::Message message;
    message.mType.assign(DebugProtocol::kMessageType);
    message.mTarget = destination;
    message.setHeader("ProtocolVersion", DebugProtocol::kProtocolVersion);
    message.setHeader("Command", "RunFile");
    if (comma != nullptr && comma[1] != '\0')
        message.setHeader("Engine", headerValue(SoString(comma + 1)).text());
    message.setHeader("File", headerValue(toSo(file.getAbsoluteURI())).text());
    message.mBody = toSo(contents);
    return endpoint->send(message, false, 0, nullptr);
}

}  // namespace VlObjects
