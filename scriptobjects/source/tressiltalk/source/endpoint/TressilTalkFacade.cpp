/*
 * Static entry points that work on a context, either the one given or the current one. pump drives
 * the endpoints of a context, running their incoming and outgoing steps in turn, and is also what
 * a waiting send calls over and over. launchTarget builds the options for another application,
 * records them with the context's thread and lets the connector start it, while the main
 * endpoint's outgoing queue carries the launch message. The rest are lookups that give an empty
 * value when there is no context or connector, and a diagnostics report.
 */
#include "TressilTalk.h"

#include "ObjectLock.h"
#include "TressilTalkClock.h"
#include "TressilTalkConnector.h"
#include "TressilTalkConstants.h"
#include "TressilTalkContext.h"
#include "TressilTalkInfoLine.h"
#include "TressilTalkLaunchOutbox.h"
#include "TressilTalkLaunchParameters.h"
#include "TressilTalkMessage.h"
#include "TressilTalkPlatformUtils.h"
#include "TressilTalkPrivateData.h"
#include "TressilTalkSetupThread.h"
#include "TressilTalkSpecifier.h"
#include "TressilTalkThread.h"

#include <atomic>
#include <cstring>
#include <memory>

namespace VlObjects {

namespace {

// Shared by all contexts, so a pump of one context puts off the connector check for the others
// too. Starting at 0 makes the first pump check.
std::atomic<long> gConnectorLastChecked {0};
const long kConnectorCheckSeconds = 60;
const long kLaunchEntrySeconds = 300;
const long kMaxTargetLength = 256;
const long kMaxParametersLength = 65536;

// May still return null when there is no current context, so callers test the result.
TressilTalkContext* contextOr(TressilTalkContext* context)
{
    return context != nullptr ? context : TressilTalkContext::getCurrentContext();
}

}  // namespace

TressilTalkContext* TressilTalk::getSharedContext()
{
    return TressilTalkContext::getCurrentContext();
}

void TressilTalk::setSharedContext(TressilTalkContext* context)
{
    TressilTalkContext::setCurrentContext(context);
}

TressilTalk* TressilTalk::get(TressilTalkContext* context)
{
    TressilTalkContext* c = contextOr(context);
    return c != nullptr ? c->getMainInstance() : nullptr;
}

void TressilTalk::set(TressilTalk* endpoint, TressilTalkContext* context)
{
    TressilTalkContext* c = contextOr(context);
    if (c != nullptr)
        c->setMainInstance(endpoint);
}

TressilTalk* TressilTalk::get(const SoString& name, TressilTalkContext* context)
{
    TressilTalkContext* c = contextOr(context);
    return c != nullptr ? c->findInstance(name) : nullptr;
}

SoString TressilTalk::getSharedAppName()
{
    TressilTalkContext* c = TressilTalkContext::getCurrentContext();
    return c != nullptr ? c->getAppSpecifier() : SoString();
}

// True means that at least one endpoint did some work. Without a context given, nothing is pumped
// while the setup thread runs; a caller that passes its context skips that test.
bool TressilTalk::pump(int operations, TressilTalkContext* context)
{
    if (context == nullptr) {
        if (TressilTalkSetupThread::isSetupThreadRunning())
            return false;
        context = TressilTalkContext::getCurrentContext();
        if (context == nullptr)
            return false;
    }
    const long now = TressilTalkUtils::getTimeSeconds();
    // After a check at 1000 the next one is due at 1060. The time is stored before the update, so
    // pumps that come during a slow update don't start another.
    if (now - gConnectorLastChecked.load() >= kConnectorCheckSeconds) {
        gConnectorLastChecked.store(now);
        TressilTalkConnector* connector = context->getConnector();
        if (connector != nullptr)
            connector->updateCache(false);
    }
    TressilTalkThread* thread = context->getThread();
    if (thread != nullptr)
        thread->setKeyValuePair(SoString(TressilTalkThread::TR_STATUS), SoString(TressilTalkThread::TR_PUMPING));
    bool worked = false;
    // The count is read again on each round, because handlers run inside the loop and may add or
    // remove endpoints.
    for (long i = 0; i < context->getNumberOfInstances(); ++i) {
        TressilTalk* endpoint = context->getNthInstance(i);
        if (endpoint == nullptr)
            continue;
        if ((operations & kIncoming) != 0
            && endpoint->processIncomingMessage(TressilTalkData::TR_INVALID_MESSAGE_NUMBER, true)) {
            worked = true;
            // A handler may have deleted its own endpoint. The pointer is looked up in the context
            // before each further use, and findInstance compares it without calling into the
            // endpoint.
            while (context->findInstance(endpoint) != nullptr
                && endpoint->processIncomingMessage(TressilTalkData::TR_INVALID_MESSAGE_NUMBER, true)) {}
        }
        if ((operations & kOutgoing) != 0 && context->findInstance(endpoint) != nullptr
            && endpoint->processOutgoingMessage()) {
            worked = true;
            while (endpoint->processOutgoingMessage()) {}
        }
    }
    if (thread != nullptr)
        thread->setKeyValuePair(SoString(TressilTalkThread::TR_STATUS), SoString(TressilTalkThread::TR_IDLE));
    return worked;
}

bool TressilTalk::targetIsRunning(const SoString& target)
{
    return Specifier(target.text(), true).isRunning();
}

// True means that the target is already running or that the connector launched it. An endpoint of
// this context gives false, as there is nothing to launch. The caller must not hold the context's
// lock, since the launch may take long.
bool TressilTalk::launchTarget(
    const SoString& target, const SoString& parameters, Focus focus, TressilTalkContext* context)
{
    // Lengths of exactly 256 and 65536 still pass.
    if (target.length() > kMaxTargetLength || parameters.length() > kMaxParametersLength)
        return false;
    TressilTalkContext* c = contextOr(context);
    TressilTalk* main = c != nullptr ? c->getMainInstance() : nullptr;
    if (main == nullptr)
        return false;
    Specifier specifier(target.text(), true);
    if (specifier.length() == 0 || c->findInstance(specifier) != nullptr)
        return false;
    // From here on the application as a whole is meant, not one of its endpoints, so the suffix is
    // cleared after the search for a local endpoint and before the running test.
    specifier.setSuffix(SoString());
    if (specifier.isRunning())
        return true;
    const SoString own = c->getAppSpecifier();
    SoString path = specifier.getApplicationPath(own.text());
    // An instance without a path of its own falls back to the path of the plain application.
    if (path.length() == 0) {
        Specifier plain(specifier);
        plain.setInstance(SoString());
        path = plain.getApplicationPath(own.text());
    }
    if (path.length() == 0)
        return false;
    // For a specifier X without an instance and the parameters "-a", this gives "-specifier X
    // -nostartupscreen -a".
    SoString options("-specifier ");
    options << specifier << " -nostartupscreen";
    if (specifier.instance().length() > 0)
        options << " -instance " << specifier.instance();
    if (parameters.length() > 0)
        options << " " << parameters;
    // The key leaves out the instance, so launches of two instances of one application share an
    // entry and the later one replaces the earlier.
    Specifier keyed(specifier);
    keyed.setInstance(SoString());
    SoString key(TressilTalkThread::TR_LAUNCHPARAMS);
    key << ":" << keyed;
    TressilTalkThread* thread = c->getThread();
    if (thread != nullptr) {
        // Stored before the launch, so the entry is there as soon as the new process could ask for
        // it; it times out after 300 seconds.
        thread->setKeyValuePair(key, options);
        thread->setTimeout(key, kLaunchEntrySeconds);
    }
    // "-noparam" anywhere in the parameters clears what is handed to the connector. The entry
    // stored above keeps the full options.
    const SoString handed = std::strstr(parameters.text(), "-noparam") != nullptr ? SoString() : options;
    if (handed.length() == 0) {
        // Options to hand over go with the launcher's hand-over, which queues this message
        // itself; cleared options are queued here, as an empty message.
        std::unique_ptr<Message> launchParams(new Message());
        launchParams->mTarget = TressilTalkUtils::getLaunchMsgQueueName(specifier);
        launchParams->mSender = main->getAppName();
        launchParams->mSerialNumber = c->getNextSerialNumber();
        launchParams->mTimeout = kLaunchEntrySeconds;
        launchParams->mType.assign(TressilTalkData::kTypeLaunchParams);
        launchParams->mBody = handed;
        // This lock ends with the block, so it is not held during the launch.
        ObjectLock contextLock(c);
        main->mData->mOutgoing.adopt(std::move(launchParams));
    }
    // The main endpoint's outgoing queue is lent to the launcher's hand-over for the launch.
    // Queue events reach observers through the context, so its lock comes first, as in the
    // background cycle.
    TressilTalkData::LaunchOutbox::Operations operations;
    // These functions capture main and c as plain pointers, so both have to outlive the outbox.
    operations.queue = [main](Message* message) {
        ObjectLock contextLock(main->getContext());
        return main->mData->mOutgoing.append(message);
    };
    operations.withdraw = [main](unsigned long serial) {
        ObjectLock contextLock(main->getContext());
        return main->mData->mOutgoing.removeMessage(serial);
    };
    operations.nextSerial = [c] { return c->getNextSerialNumber(); };
    operations.senderName = [main] { return main->getAppName(); };
    // Whatever handler changeHandler gives back is deleted here, so the launcher has none to free.
    operations.install = [main](MsgHandler* handler) { delete main->changeHandler(handler); };
    operations.dropBound
        = [main](const SoString& type, unsigned long serial) { return main->deleteBoundHandler(type, serial); };
    // Not used by name again, but it has to exist while the connector launches: as a named local
    // it lives until this method returns, whereas a temporary would be gone before the call.
    const TressilTalkData::LaunchOutbox outbox(main, c, std::move(operations));
    TressilTalkConnector* connector = c->getConnector();
    const bool launched = connector != nullptr && connector->launchTarget(specifier, handed, focus == 0, c);
    // A failed launch empties the entry, so that stale options are not left for a later start of
    // the target.
    if (!launched && thread != nullptr)
        thread->setKeyValuePair(key, SoString());
    return launched;
}

// True means that the request was passed to a connector, not that the window came to the front.
bool TressilTalk::bringToFront(const SoString& target, TressilTalkContext* context)
{
    TressilTalkContext* c = contextOr(context);
    TressilTalkConnector* connector = c != nullptr ? c->getConnector() : nullptr;
    if (connector == nullptr)
        return false;
    connector->bringToFront(target, c);
    return true;
}

long TressilTalk::getNumberOfRegisteredApplications()
{
    TressilTalkConnector* connector = TressilTalkConnector::get();
    return connector != nullptr ? connector->getNumberOfRegisteredApplications() : 0;
}

SoString TressilTalk::getApplicationSpecifier(long index)
{
    TressilTalkConnector* connector = TressilTalkConnector::get();
    return connector != nullptr ? connector->getApplicationSpecifier(static_cast<int>(index)) : SoString();
}

SoString TressilTalk::getDisplayName(const SoString& specifier, const SoString& version, const SoString& locale)
{
    TressilTalkConnector* connector = TressilTalkConnector::get();
    return connector != nullptr ? connector->getDisplayName(specifier, version, locale) : SoString();
}

// Reads the entry under the plain key, without the ":" and specifier that launchTarget adds for
// its targets. The setup thread is synchronised with first, so that the value is not read before
// setup has stored it.
SoString TressilTalk::getLaunchOptions()
{
    TressilTalkContext* c = TressilTalkContext::peekCurrentContext();
    if (c == nullptr || c->getThread() == nullptr)
        return SoString();
    TressilTalkSetupThread::syncWithSetupThread();
    return c->getThread()->getValueForKey(SoString(TressilTalkThread::TR_LAUNCHPARAMS));
}

// Looks for the same switch that launchTarget puts into the options of each launch.
bool TressilTalk::suppressStartupScreen()
{
    return std::strstr(getLaunchOptions().text(), "-nostartupscreen") != nullptr;
}

// Each part appends its lines to one tree. The raw form returns that tree as it is; the readable
// form parses it line by line and indents it. Without a context the output is empty.
void TressilTalk::getDiagnostics(SoString& out, bool humanReadable)
{
    out = SoString();
    TressilTalkContext* c = TressilTalkContext::peekCurrentContext();
    if (c == nullptr)
        return;
    SoString r("/");
    r << getSharedAppName();
    SoString tree;
    c->appendDiagnostics(tree, r);
    if (c->getThread() != nullptr)
        c->getThread()->appendDiagnostics(tree, r);
    SoString instances(r);
    instances << "/instances";
    // With two endpoints in an application A, this line reads "/A/instances;1;Instances;2;".
    tree << instances << ";1;Instances;" << c->getNumberOfInstances() << ";\n";
    for (long i = 0; i < c->getNumberOfInstances(); ++i) {
        TressilTalk* endpoint = c->getNthInstance(i);
        if (endpoint != nullptr)
            endpoint->appendDiagnostics(tree, instances);
    }
    TressilTalkConnector* connector = TressilTalkConnector::get();
    if (connector != nullptr)
        connector->appendDiagnostics(tree, r);
    if (!humanReadable) {
        out = tree;
        return;
    }
    out << "TressilTalk Diagnostics\n----------------------\n";
    const char* line = tree.text();
    const char* const end = line + tree.length();
    while (line != nullptr && line < end && *line != '\0') {
        SoString path, label, value;
        bool node = false;
        const char* next = TressilTalkUtils::parseInfoLine(line, path, label, value, node);
        // A line that can't be parsed, or that brings no advance, ends the listing; otherwise the
        // loop would stay on it for good.
        if (next == nullptr || next <= line)
            break;
        line = next;
        SoString indent;
        // Starts at 1 to leave out the leading slash: "/A" gets no tab, "/A/instances" gets one.
        for (long i = 1; i < path.length(); ++i)
            if (path.text()[i] == '/')
                indent << '\t';
        // Nodes are set off by a blank line and a colon. Plain entries get " = " if they have a
        // value, or else the label alone.
        if (node)
            out << "\n" << indent << label << ": " << value << "\n";
        else
            out << indent << label << (value.length() > 0 ? " = " : "") << value << "\n";
    }
    out << "----------------------\n";
}

}  // namespace VlObjects
