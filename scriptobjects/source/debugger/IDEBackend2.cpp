/*
 * Takes XML notices from the host and either changes the backend's shared state or passes them on.
 * A notice given as text is parsed first and then follows the same path as a ready element. The
 * element name decides the route: two names are handled here, even when no debugger runs, and the
 * rest become messages to it.
 */
#include "IDEBackend2.h"

#include "DebugProtocol.h"
#include "IDEBackendData.h"
#include "TressilTalkMessage.h"

#include <memory>

namespace VlObjects {

void IDEBackend2::notify(const VlCore::XML& xml)
{
    IDEBackendData* d = data();
    if (d == nullptr)
        return;
    const VlCore::String name = xml.getName();
    if (name == VlCore::String("poll")) {
        // The count lets suspensions nest: after two disabling notices, two enabling ones are
        // needed. A missing attribute or another value counts as enabling, and at zero it changes
        // nothing.
        if (xml.getAttribute(VlCore::String("disable")) == VlCore::String("true"))
            ++d->mBusy;
        else if (d->mBusy > 0)
            --d->mBusy;
        return;
    }
    if (name == VlCore::String("use-xml")) {
        d->mXML = true;
        return;
    }
    if (!debuggerIsRunning())
        return;
    // The message ends up without a Command header, the same mark by which eval recognises a
    // request whose body is XML.
    std::unique_ptr<TressilTalk::Message> note(makeNotification(nullptr, VlCore::String()));
    note->removeHeader("Command");
    note->mBody = DebugProtocol::toSo(xml.toXMLString());
    sendToDebugger(*note);
}

void IDEBackend2::notify(const VlCore::String& text, VlCore::Error* error)
{
    VlCore::Error local;
    // The local error object gives the parser somewhere to write when the caller passed null.
    std::unique_ptr<VlCore::XML> xml = VlCore::XML::parse(text, error != nullptr ? *error : local);
    if (xml)
        notify(*xml);
}

}  // namespace VlObjects
