/*
 * Picks the process's current connector, reads its configuration and refills it from another kind
 * or from its own source. An empty name and "default" both become "XRD" before they are compared
 * with the current connector's name, and a connector of another kind comes from the factory. After
 * a connector is installed or imported into, its authentication and digest settings for this
 * application are copied to the Message class. Lookups and imports from another kind work on a
 * temporary connector that lives only for the call.
 */
#include "TressilTalk.h"

#include "TressilTalkConnector.h"
#include "TressilTalkConnectorFactory.h"
#include "TressilTalkMessage.h"
#include "XRDConnector.h"

#include <memory>

namespace VlObjects {

namespace {

SoString connectorKind(const SoString& name)
{
    if (name.length() == 0 || name.compare("default") == 0)
        return SoString("XRD");
    return name;
}

// The message switches follow the registry's entry for this application.
void takeMessageSwitches(const TressilTalkConnector& connector)
{
    const SoString own = TressilTalk::getSharedAppName();
    TressilTalk::Message::setAuthentication(connector.getMessageAuthentication(own));
    TressilTalk::Message::setCreateDigest(connector.getMessageDigest(own));
}

}  // namespace

bool TressilTalk::useConnector(const SoString& name)
{
    TressilTalkConnector* current = TressilTalkConnector::get();
    // "refresh" and "removeAll" act as commands only while a connector is current. Without one
    // they fall through and are handed to the factory as kind names.
    if (current != nullptr && name.compare("refresh") == 0) {
        current->clearCache();
        return true;
    }
    if (current != nullptr && name.compare("removeAll") == 0)
        return current->removeAll();
    const SoString kind = connectorKind(name);
    // Asking for the kind already in use keeps the current object, so its cache survives and
    // nothing is created.
    if (current != nullptr && current->getName().compare(kind.text()) == 0)
        return true;
    TressilTalkConnector* created = TressilTalkUtils::createConnector(getSharedAppName(), kind);
    if (created == nullptr)
        return false;
    TressilTalkConnector::set(created);
    takeMessageSwitches(*created);
    return true;
}

SoString TressilTalk::getConnectorConfig(const SoString& name, const SoString& key)
{
    const SoString kind = connectorKind(name);
    TressilTalkConnector* current = TressilTalkConnector::get();
    if (current != nullptr && current->getName().compare(kind.text()) == 0)
        return current->getConnectorConfig(key);
    std::unique_ptr<TressilTalkConnector> temporary(TressilTalkUtils::createConnector(getSharedAppName(), kind));
    return temporary && temporary->isGood() ? temporary->getConnectorConfig(key) : SoString();
}

bool TressilTalk::importFromConnector(const SoString& name)
{
    const SoString kind = connectorKind(name);
    TressilTalkConnector* current = TressilTalkConnector::get();
    // An import needs a working target and a different kind as its source; importing a kind into
    // itself is refused.
    if (current == nullptr || !current->isGood() || current->getName().compare(kind.text()) == 0)
        return false;
    std::unique_ptr<TressilTalkConnector> temporary(TressilTalkUtils::createConnector(getSharedAppName(), kind));
    if (!temporary || !temporary->isGood())
        return false;
    const bool imported = current->importFrom(*temporary);
    temporary.reset();
    // The import may have changed this application's entry, so the switches are read again, even
    // when it reported failure.
    takeMessageSwitches(*current);
    return imported;
}

bool TressilTalk::updateConnectorCache(bool force)
{
    if (TressilTalkConnector::get() == nullptr)
        useConnector(SoString("default"));
    TressilTalkConnector* current = TressilTalkConnector::get();
    return current != nullptr && current->isGood() && current->updateCache(force);
}

void TressilTalk::setLedgFolder(const SoString& path)
{
    XRDConnector::setLedgFolder(path);
}

SoString TressilTalk::getLedgFolder()
{
    return XRDConnector::getLedgFolder();
}

}  // namespace VlObjects
