/*
 * Keeps the one ping stream of the process, created either by InitTerm::init under the
 * application's own name or by get under a default name. Every access to the shared pointer holds
 * pingLock. Callers of get do not own the stream: init and exit delete it.
 */
#include "InterAppStream.h"

#include "ObjectLock.h"
#include "TressilTalkConstants.h"
#include "TressilTalkSpecifier.h"
#include "TressilTalkStreamFactory.h"

using VlObjects::ObjectLock;
using VlObjects::SoString;

namespace {

const char* const kDefaultPingStreamName = "interappstream-1.0";
const char* const kPingSuffix = TressilTalkData::kPingStreamSuffix;

}  // namespace

// Owned by InitTerm and get, under the ping lock.
BaseInterAppStream* gInterAppStream = nullptr;

InterAppStream::InterAppStream(const SoString& name) : PosixInterAppStream(name) {}

InterAppStream::~InterAppStream() {}

VlObjects::SoLockable& InterAppStream::pingLock()
{
    // Allocated and never deleted, so the lock still works while static objects are being
    // destroyed.
    static VlObjects::SoLockable* const sLock = new VlObjects::SoLockable;
    return *sLock;
}

BaseInterAppStream* InterAppStream::get()
{
    ObjectLock lock(pingLock());
    if (gInterAppStream == nullptr)
        gInterAppStream = TressilTalkUtils::createNextAvailableInterAppStream(SoString(kDefaultPingStreamName));
    return gInterAppStream;
}

void InterAppStream::InitTerm::init(const SoString& name)
{
    ObjectLock lock(pingLock());
    delete gInterAppStream;
    // Cleared at once, because the return below would otherwise leave a dangling pointer.
    gInterAppStream = nullptr;
    VlObjects::TressilTalk::Specifier specifier(name.text(), false);
    if (specifier.length() == 0)
        return;  // no application, no ping stream of its own
    specifier.setSuffix(SoString(kPingSuffix));
    BaseInterAppStream* stream = TressilTalkUtils::createNextAvailableInterAppStream(specifier);
    // An unusable stream is dropped, and the null left behind lets the next get create the default
    // one.
    if (stream != nullptr && !stream->isGood()) {
        delete stream;
        stream = nullptr;
    }
    gInterAppStream = stream;
}

void InterAppStream::InitTerm::exit()
{
    ObjectLock lock(pingLock());
    delete gInterAppStream;
    gInterAppStream = nullptr;
}
