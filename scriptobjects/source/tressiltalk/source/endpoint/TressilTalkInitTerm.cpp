/*
 * Brings the process-wide messaging services up, starts the set-up that creates the context, and
 * takes it all down in the reverse order. Both directions hinge on the current context: init
 * starts no set-up while there is one, and exit leaves the services running when there is none or
 * it cannot be dropped.
 */
#include "TressilTalkInitTerm.h"

#include "InterAppStream.h"
#include "Thread.h"
#include "TressilTalkConnector.h"
#include "TressilTalkContext.h"
#include "TressilTalkEndpointLayer.h"
#include "TressilTalkMessageGlobals.h"
#include "TressilTalkPlatformUtils.h"
#include "TressilTalkSetupThread.h"

namespace VlObjects {

bool TressilTalk::InitTerm::init(const SoString& name, bool synchronous)
{
    TressilTalkUtils::init();
    InterAppStream::InitTerm::init(name);
    TressilTalkConnector::InitTerm::init(name);
    TressilTalkData::MessageGlobals::init();
    VlObjects::Thread::InitTerm::init();
    TressilTalkData::EndpointLayer::install();
    if (TressilTalkContext::peekCurrentContext() != nullptr)
        return false;
    return synchronous ? TressilTalkSetupThread::runSetup(name) : TressilTalkSetupThread::startSetupThread(name);
}

bool TressilTalk::InitTerm::exit()
{
    // A set-up still running could create the context after the check below, so it is waited for
    // first.
    TressilTalkSetupThread::syncWithSetupThread();
    if (TressilTalkContext::peekCurrentContext() == nullptr) {
        // A set-up that created nothing may be tried again.
        TressilTalkSetupThread::resetSetupState();
        return false;
    }
    TressilTalkContext::setCurrentContext(nullptr);
    if (TressilTalkContext::peekCurrentContext() != nullptr)
        return false;
    TressilTalkSetupThread::resetSetupState();
    // The context is gone by now, and the services go in the exact reverse of the order in init.
    TressilTalkData::EndpointLayer::uninstall();
    VlObjects::Thread::InitTerm::exit();
    TressilTalkData::MessageGlobals::exit();
    TressilTalkConnector::InitTerm::exit();
    InterAppStream::InitTerm::exit();
    TressilTalkUtils::exit();
    return true;
}

}  // namespace VlObjects
