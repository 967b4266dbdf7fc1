#pragma once
#include "SoLockable.h"
#include "SoString.h"

#include <memory>

namespace TressilTalkData {
class PrivateData;
}

namespace VlObjects {

class TressilTalkContext;

// One messaging endpoint. Its records (message, header, handler, address) are nested
// classes, each defined in a header of its own.
class TressilTalk : public SoLockable {
public:
    class Header;
    class Message;
    class MsgHandler;
    class Specifier;
    class InitTerm;
    class Thread;

    static const char* const kVersion;

    // Bits of pump: 1 dispatches incoming messages, 2 retries outgoing ones.
    enum EnabledOperations { kIncoming = 1, kOutgoing = 2, kBoth = 3 };
    typedef int Focus;

    TressilTalk(const char* name, MsgHandler* handler, bool isMain, TressilTalkContext* context);
    ~TressilTalk() override;
    TressilTalk(const TressilTalk&) = delete;
    TressilTalk& operator=(const TressilTalk&) = delete;

    SoString getAppName() const;
    void setAppName(const SoString& name);
    TressilTalkContext* getContext() const;
    void setContext(TressilTalkContext* context);

    // Sends message (changed in place: serial, sender, target, timestamp); true when it was
    // handed over, false when it was queued or refused.
    bool send(Message& message, bool launch, long waitSeconds, const SoString* launchParameters) const;
    [[nodiscard]] bool sendResult(const Message& request, const SoString& text) const;

    MsgHandler* findHandler(const SoString& type, unsigned long serial) const;
    MsgHandler* changeHandler(MsgHandler* handler);
    MsgHandler* removeHandler(const SoString& type, unsigned long serial);
    // Deletes the handler of the type bound to exactly that serial; one for any serial stays.
    bool deleteBoundHandler(const SoString& type, unsigned long serial);
    bool deleteHandler(MsgHandler* handler);
    bool deleteHandlers(unsigned long serial);
    long getNumberOfHandlers() const;

    bool messagePending() const;
    bool incomingMessagePending() const;
    bool outgoingMessagePending() const;
    void removeIncomingMessage(unsigned long serial);
    bool processIncomingMessage(unsigned long serial, bool dispatch);
    bool processOutgoingMessage();
    void appendDiagnostics(SoString& out, const SoString& root) const;

    // Process-wide facade.
    static TressilTalkContext* getSharedContext();
    static void setSharedContext(TressilTalkContext* context);
    static TressilTalk* get(TressilTalkContext* context);
    static void set(TressilTalk* endpoint, TressilTalkContext* context);
    static TressilTalk* get(const SoString& name, TressilTalkContext* context);
    static SoString getSharedAppName();
    static bool pump(int operations, TressilTalkContext* context);
    static bool targetIsRunning(const SoString& target);
    static bool launchTarget(
        const SoString& target, const SoString& parameters, Focus focus, TressilTalkContext* context);
    static bool bringToFront(const SoString& target, TressilTalkContext* context);
    static long getNumberOfRegisteredApplications();
    static SoString getApplicationSpecifier(long index);
    static SoString getDisplayName(const SoString& specifier, const SoString& version, const SoString& locale);
    // The registry connector: "refresh" and "removeAll" act on the current one; any other
    // name ("default" and empty mean "XRD") replaces it by a connector of that kind.
    static bool useConnector(const SoString& name);
    static SoString getConnectorConfig(const SoString& name, const SoString& key);
    static bool importFromConnector(const SoString& name);
    static bool updateConnectorCache(bool force);
    static void setLedgFolder(const SoString& path);
    static SoString getLedgFolder();
    static SoString getLaunchOptions();
    static bool suppressStartupScreen();
    static void getDiagnostics(SoString& out, bool humanReadable);

private:
    friend class TressilTalkData::PrivateData;
    [[nodiscard]] bool sendResponse(const Message& request, const char* kind, std::unique_ptr<Message> reply) const;
    [[nodiscard]] bool sendError(const Message& request, const char* text, long code, long waitSeconds) const;
    [[nodiscard]] bool waitForResponse(const Message& message, long seconds) const;
    SoString getInfoRoot(const char* word) const;
    bool readIncoming();
    Message* takeIncoming(unsigned long serial, bool dispatch);
    bool dispatchIncoming(std::unique_ptr<Message> message);
    MsgHandler* handlerFor(const Message& message) const;
    void runHandler(MsgHandler& handler, Message& message);
    void reportHandlerException(const Message& message, const char* what) const;
    void closeDispatch(const Message& message);
    void leaveContext(TressilTalkContext* previous);

    TressilTalkData::PrivateData* mData;
};

}  // namespace VlObjects
