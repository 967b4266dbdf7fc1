#pragma once
#include <functional>

#include "SoString.h"
#include "TressilTalk.h"
#include "VlCore/FileSpec.h"
#include "VlCore/LiveObject.h"
#include "VlCore/LivePropertyManager.h"
#include "VlCore/String.h"

namespace VlScript {
class Engine;
class ScriptContainer;
}  // namespace VlScript

namespace VlObjects {

class HeaderObject;

// Script class "TressilTalk": one inter-application message that a script builds and sends,
// or an incoming message handed to a script callback. The class object
// (TressilTalkLiveObjectFactory) creates the instances.
class TressilTalkLiveObject : public VlCore::LiveObject {
public:
    class InitTerm;
    class VorlangHandler;
    class GenericMsgHandler;

    enum PropertyID : std::int32_t {
        kSender = 1,
        kTarget = 2,
        kTimeout = 3,
        kType = 4,
        kBody = 5,
        kHeaders = 6,
        kSend = 101,
        kSendResult = 102,
        kPump = 103
    };

    using FileFilter = std::function<bool(VlCore::FileSpec const&)>;

    // Without a record the object creates one and owns it; with one it only refers to it.
    explicit TressilTalkLiveObject(TressilTalk::Message* message = nullptr);

    int initialize(VlCore::Array const& arguments, VlCore::Error* error) override;
    int get(std::int32_t id, VlCore::Variant& result, VlCore::Error* error) override;
    int put(std::int32_t id, VlCore::Variant const& value, VlCore::Error* error) override;
    int call(std::int32_t id, VlCore::Array const& arguments, VlCore::Variant& result, VlCore::Error* error) override;

    TressilTalk::Message* getMessage() const { return mMessage; }
    bool ownsMessage() const { return mOwnsMessage; }
    // Leaves the current record for a new, empty, owned one (and drops the headers object),
    // so that a script that kept this object never sees a dispatched record again.
    void detachFromMessage();

    // True when the class is registered and the engine still waits for replies.
    static bool hasPendingResponses(VlScript::Engine* engine);

    // Startup scripts of the own application and the application scripts of named peers.
    // The container forms compile; the engine forms also run what was compiled.
    static int loadStartupScripts(VlCore::String const& name, VlScript::ScriptContainer& container,
        VlCore::FileSpec const* file, FileFilter const& filter);
    static int loadStartupScripts(
        VlCore::String const& name, VlScript::Engine* engine, VlCore::FileSpec const* file, FileFilter const& filter);
    static int loadAppScript(VlCore::String const& name, VlScript::ScriptContainer& container,
        VlCore::FileSpec const* file, FileFilter const& filter);
    static int loadAppScript(
        VlCore::String const& name, VlScript::Engine* engine, VlCore::FileSpec const* file, FileFilter const& filter);

    // Names of application scripts: no folder separators, no "..", no NUL.
    static bool isAppScriptName(VlCore::String const& name);

protected:
    ~TressilTalkLiveObject() override;

    // The text a script sees of a record field, and the field a script writes.
    VlCore::String decode(SoString const& text) const;
    SoString encode(VlCore::Variant const& value) const;

    TressilTalk::Message* mMessage;
    HeaderObject* mHeaders;
    VlCore::Encoder const* mEncoder;
    bool mOwnsMessage;

private:
    bool send(VlCore::Array const& arguments, VlCore::Variant& result);
    bool sendResult(VlCore::Variant const& value);
    int initializeFromURL(VlCore::Variant const& url, VlCore::Error* error);

    VlCore::LivePropertyManager mProperties;
};

// Registration of the script classes "TressilTalk" and "ProxyObject".
class TressilTalkLiveObject::InitTerm {
public:
    // Registers the classes; sets the messaging layer up under name first when no class and
    // no shared context exist. Always true.
    static bool init(VlCore::String const& name, bool synchronous);
    // Removes the classes and shuts the messaging layer down, only when init set it up.
    static bool exit();
};

}  // namespace VlObjects
