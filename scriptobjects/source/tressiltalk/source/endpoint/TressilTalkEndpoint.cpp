/*
 * An endpoint ties a named stream, an incoming and an outgoing queue and a list of handlers
 * together, all held in mData. Construction waits for a running set-up, or does the set-up itself
 * for a main endpoint without a context, and then joins the context; destruction leaves the
 * context before anything is torn down. An endpoint that stores no context follows the current
 * one. Methods here copy what they need under the lock of mData and release it before they lock a
 * context, since a context locks itself first and its endpoints second.
 */
#include "TressilTalk.h"

#include "BaseInterAppStream.h"
#include "ObjectLock.h"
#include "TressilTalkConstants.h"
#include "TressilTalkContext.h"
#include "TressilTalkInitTerm.h"
#include "TressilTalkPrivateData.h"
#include "TressilTalkSetupThread.h"
#include "TressilTalkSpecifier.h"
#include "TressilTalkStreamFactory.h"
#include "TressilTalkThread.h"

namespace VlObjects {

namespace {

// Parses the name with fix-up and composes it again from its parts, so the stream gets a
// normalized name. A null name counts as empty.
SoString endpointName(const char* name)
{
    const TressilTalk::Specifier specifier(name != nullptr ? name : "", true);
    return TressilTalk::Specifier::compose(
        specifier.appName(), specifier.instance(), specifier.version(), specifier.locale(), specifier.suffix());
}

}  // namespace

TressilTalk::TressilTalk(const char* name, MsgHandler* handler, bool isMain, TressilTalkContext* context)
    : mData(nullptr)
{
    if (TressilTalkSetupThread::isSetupThreadRunning())
        TressilTalkSetupThread::syncWithSetupThread();
    // Only a main endpoint sets the system up, and only if no context exists after the wait above.
    // The context made this way is marked to go with its last endpoint, as no one else is expected
    // to shut it down.
    if (context == nullptr && isMain && TressilTalkContext::peekCurrentContext() == nullptr) {
        InitTerm::init(SoString(name != nullptr ? name : ""), true);
        TressilTalkContext::setDeleteWithLastInstance(TressilTalkContext::peekCurrentContext());
    }
    // Null is stored for the current context, so the endpoint moves along when that context is
    // replaced. A stored pointer would be left naming the context that setCurrentContext deletes.
    if (context != nullptr && context == TressilTalkContext::peekCurrentContext())
        context = nullptr;
    mData = new TressilTalkData::PrivateData(context, endpointName(name));
    if (mData->mStream != nullptr && mData->mStream->isGood()) {
        const Specifier own(mData->mStream->getName().text(), false);
        // An instance that is not installed is registered with the application path of its
        // specifier without the instance. The flag is set only on success, so the destructor
        // removes just the entry made here.
        if (own.instance().length() > 0 && !own.isInstalled()) {
            Specifier plain(own);
            plain.setInstance(SoString());
            if (own.registerApplication(plain.getApplicationPath(nullptr), nullptr, false))
                mData->mRegistered = true;
        }
    }
    TressilTalkContext* joined = getContext();
    if (joined != nullptr) {
        // One lock spans both calls, so no other thread sees a main endpoint listed but not yet
        // marked as main.
        ObjectLock lock(joined);
        joined->appendInstance(this);
        if (isMain)
            joined->setMainInstance(this);
    }
    mData->mIncoming.setDiagnosticsRoot(getInfoRoot("in"));
    mData->mOutgoing.setDiagnosticsRoot(getInfoRoot("out"));
    if (handler != nullptr) {
        // The handler that was displaced, or null, comes back from changeHandler and is the
        // caller's to delete.
        delete changeHandler(handler);
        handler->initialize(this);
    }
}

TressilTalk::~TressilTalk()
{
    // Leave the context first, under its lock and before this endpoint's own lock, so a
    // background cycle walking the context never meets an endpoint being torn down.
    TressilTalkContext* stored = nullptr;
    {
        ObjectLock lock(mData);
        stored = mData->mContext;
    }
    // Peeks rather than calling getContext, which could wait for the set-up thread in the middle
    // of a destruction.
    leaveContext(stored != nullptr ? stored : TressilTalkContext::peekCurrentContext());
    ObjectLock lock(this);
    // Must come before mData is deleted, because the name is read from the stream it holds.
    if (mData->mRegistered) {
        const Specifier own(getAppName().text(), true);
        own.unregisterApplication(nullptr);
    }
    delete mData;
    mData = nullptr;
}

SoString TressilTalk::getAppName() const
{
    ObjectLock lock(mData);
    return mData->mStream != nullptr ? mData->mStream->getName() : SoString();
}

void TressilTalk::setAppName(const SoString& name)
{
    ObjectLock lock(mData);
    if (mData->mStream != nullptr && mData->mStream->getName().compare(name.text()) == 0)
        return;
    // The swap happens under the data lock, so getAppName cannot meet the deleted stream.
    delete mData->mStream;
    mData->mStream = TressilTalkUtils::createNextAvailableInterAppStream(name);
}

TressilTalkContext* TressilTalk::getContext() const
{
    TressilTalkContext* stored = nullptr;
    {
        ObjectLock lock(mData);
        stored = mData->mContext;
    }
    // The data lock is already released here, because getCurrentContext may wait for the set-up
    // thread.
    return stored != nullptr ? stored : TressilTalkContext::getCurrentContext();
}

void TressilTalk::setContext(TressilTalkContext* context)
{
    TressilTalkContext* stored = nullptr;
    {
        ObjectLock lock(mData);
        stored = mData->mContext;
    }
    // Compares with the stored pointer, not with the context in use. Null makes the endpoint
    // follow the current context again.
    if (context == stored)
        return;
    leaveContext(stored != nullptr ? stored : TressilTalkContext::peekCurrentContext());
    ObjectLock lock(mData);
    mData->mContext = context;
}

// Takes the endpoint off the context and deletes the context if it was marked for that and is now
// empty. The decision falls under the context's lock, the deletion after its release, since the
// lock belongs to the object being deleted.
void TressilTalk::leaveContext(TressilTalkContext* previous)
{
    if (previous == nullptr)
        return;
    bool drop = false;
    {
        ObjectLock lock(previous);
        // Only a context that listed this endpoint can have lost its last one here.
        const bool listed = previous->findInstance(this) != nullptr;
        if (previous->getMainInstance() == this)
            previous->setMainInstance(nullptr);
        previous->removeInstance(this);
        drop = listed && previous == TressilTalkContext::getDeleteWithLastInstance()
            && previous->getNumberOfInstances() == 0;
    }
    if (!drop)
        return;
    // For the current context the shared pointer has to be cleared as well; setCurrentContext does
    // both.
    if (previous == TressilTalkContext::peekCurrentContext())
        TressilTalkContext::setCurrentContext(nullptr);
    else
        delete previous;
}

// A handler bound to the serial wins over one for all messages of the type. With "a" unbound and
// "a" bound to 7, serial 7 finds the bound handler and serial 8 the unbound one. An empty type
// searches by serial alone and has no such fallback.
TressilTalk::MsgHandler* TressilTalk::findHandler(const SoString& type, unsigned long serial) const
{
    ObjectLock lock(mData);
    MsgHandler* candidate = nullptr;
    for (long i = mData->mHandlers.count() - 1; i >= 0; --i) {
        MsgHandler* handler = mData->mHandlers.at(i);
        if (type.length() == 0) {
            if (handler->getSerialNumber() == serial)
                return handler;
            continue;
        }
        if (handler->getMsgType().compare(type.text()) != 0)
            continue;
        if (handler->getSerialNumber() == serial)
            return handler;
        if (handler->getSerialNumber() == TressilTalkData::TR_INVALID_MESSAGE_NUMBER)
            candidate = handler;
    }
    return candidate;
}

// Replaces the handler with the same type and serial and returns the old one, which then belongs
// to the caller. Null means there was nothing to replace.
TressilTalk::MsgHandler* TressilTalk::changeHandler(MsgHandler* handler)
{
    if (handler == nullptr)
        return nullptr;
    ObjectLock lock(mData);
    MsgHandler* hit = findHandler(handler->getMsgType(), handler->getSerialNumber());
    // The search may have fallen back to the handler for all messages; adding one bound to a
    // single serial must not push that out.
    if (hit != nullptr && hit->getSerialNumber() != handler->getSerialNumber())
        hit = nullptr;
    // Already registered: returning it would make a caller delete a handler still in the list.
    if (hit == handler)
        return nullptr;
    if (hit != nullptr)
        mData->mHandlers.remove(hit);
    mData->mHandlers.append(handler);
    return hit;
}

// Uses the fallback of findHandler, so a serial without a handler of its own removes the unbound
// handler of that type. The caller owns the result.
TressilTalk::MsgHandler* TressilTalk::removeHandler(const SoString& type, unsigned long serial)
{
    ObjectLock lock(mData);
    MsgHandler* hit = findHandler(type, serial);
    if (hit != nullptr)
        mData->mHandlers.remove(hit);
    return hit;
}

// Rules that fallback out by checking the serial: the handler for all messages stays when none is
// bound to this one.
bool TressilTalk::deleteBoundHandler(const SoString& type, unsigned long serial)
{
    MsgHandler* found = findHandler(type, serial);
    return found != nullptr && found->getSerialNumber() == serial && deleteHandler(found);
}

bool TressilTalk::deleteHandler(MsgHandler* handler)
{
    if (handler == nullptr)
        return false;
    {
        ObjectLock lock(mData);
        long index = -1;
        for (long i = mData->mHandlers.count() - 1; i >= 0 && index < 0; --i)
            if (mData->mHandlers.at(i) == handler)
                index = i;
        // The pointer is only compared up to here, so a handler that was already removed is left
        // alone.
        if (index < 0)
            return false;
        mData->mHandlers.removeAt(index);
    }
    // Deleted outside the lock, so the handler's destructor does not run with it held.
    delete handler;
    return true;
}

bool TressilTalk::deleteHandlers(unsigned long serial)
{
    // This number marks handlers for all messages, which must survive the clean-up after a single
    // message.
    if (serial == TressilTalkData::TR_INVALID_MESSAGE_NUMBER)
        return false;
    SoVector<MsgHandler> gone;
    {
        ObjectLock lock(mData);
        // Runs backwards, so that removing an entry does not shift those still to be visited.
        for (long i = mData->mHandlers.count() - 1; i >= 0; --i)
            if (mData->mHandlers.at(i)->getSerialNumber() == serial)
                gone.append(mData->mHandlers.removeAt(i));
    }
    {
        ObjectLock contextLock(getContext());
        mData->mIncoming.removeTimeoutMessage(serial);
    }
    // Tells whether handlers were removed; a timeout message taken from the queue does not count.
    const bool any = gone.count() > 0;
    while (gone.count() > 0)
        delete gone.removeAt(gone.count() - 1);
    return any;
}

long TressilTalk::getNumberOfHandlers() const
{
    ObjectLock lock(mData);
    return mData->mHandlers.count();
}

bool TressilTalk::incomingMessagePending() const
{
    if (!mData->mIncoming.isEmpty())
        return true;
    ObjectLock lock(mData);
    return mData->mStream != nullptr && (!mData->mStream->isEmpty() || mData->mStream->messagePending());
}

bool TressilTalk::outgoingMessagePending() const
{
    return !mData->mOutgoing.isEmpty();
}

bool TressilTalk::messagePending() const
{
    if (incomingMessagePending() || outgoingMessagePending())
        return true;
    // Finding nothing pending also publishes the idle status to those who ping this process, so
    // the call is more than a query.
    Thread::setPingValue(SoString(TressilTalkThread::TR_STATUS), SoString(TressilTalkThread::TR_IDLE));
    return false;
}

void TressilTalk::removeIncomingMessage(unsigned long serial)
{
    ObjectLock contextLock(getContext());
    mData->mIncoming.removeMessage(serial);
}

// The path holds the name without its suffix, then the full name, then the word, such as "in" or
// "out".
SoString TressilTalk::getInfoRoot(const char* word) const
{
    Specifier specifier(getAppName().text(), false);
    specifier.setSuffix(SoString());
    SoString root("/messages/");
    root << specifier << "/" << getAppName() << "/" << word;
    return root;
}

void TressilTalk::appendDiagnostics(SoString& out, const SoString& root) const
{
    const SoString name = getAppName();
    TressilTalkContext* context = getContext();
    out << root << "/" << name << ";1;" << name << ";";
    // The longer text marks a main endpoint whose context goes with its last endpoint, which the
    // constructor arranges when it has to do the set-up itself.
    if (context != nullptr && context->getMainInstance() == this)
        out << (context == TressilTalkContext::getDeleteWithLastInstance() ? "(main, init() hasn't been called)"
                                                                           : "(main)");
    out << ";\n";
    struct Side {
        const TressilTalkData::MessageQueue& queue;
        const char* word;
        const char* label;
    };
    for (const Side& side :
        {Side {mData->mIncoming, "/in", ";1;Incoming;"}, Side {mData->mOutgoing, "/out", ";1;Outgoing;"}}) {
        out << root << "/" << name << side.word << side.label << side.queue.count() << ";\n";
    }
    ObjectLock lock(mData);
    out << root << "/" << name << "/handler;1;Handler;" << mData->mHandlers.count() << ";\n";
    for (long i = 0; i < mData->mHandlers.count(); ++i) {
        const MsgHandler* handler = mData->mHandlers.at(i);
        out << name << "/" << handler->getMsgType() << ";0;" << handler->getMsgType() << ";";
        if (handler->getSerialNumber() != TressilTalkData::TR_INVALID_MESSAGE_NUMBER)
            out << "for only msg #" << handler->getSerialNumber() << ";\n";
        else
            out << "for all messages;\n";
    }
}

}  // namespace VlObjects
