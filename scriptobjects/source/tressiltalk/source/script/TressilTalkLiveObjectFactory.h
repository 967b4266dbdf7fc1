/*
 * Declares the class object behind the script name "TressilTalk", which is itself a message object
 * without a record and a listener for engine deletion. Two lists form its shared state: one record
 * per registered handler, and one counter per engine that still expects replies. Changes should go
 * through addDependency and the removeDependency overloads, which keep the two lists in step.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "TressilTalkLiveObject.h"
#include "VlCore/Broadcaster.h"
#include "ZStringLocalizer.h"

namespace VlObjects {

class TressilTalkContext;

// The class object "TressilTalk": static members about the own endpoint and peer
// applications, the creator of message objects, and the bookkeeping that ties reply handlers
// to engines.
class TressilTalkLiveObjectFactory : public TressilTalkLiveObject, public VlCore::Listener {
public:
    // Kept apart from the inherited PropertyID values (1 to 6 and 101 to 103), because kPump is
    // used next to these ids in the same table and switch.
    enum StaticID : std::int32_t {
        kLog = 21,
        kAppSpecifier = 22,
        kAppName = 23,
        kAppVersion = 24,
        kAppLocale = 25,
        kAppInfo = 26,
        kAppInstance = 27,
        kAppStatus = 28,
        kDiagnostics = 29,
        kVersionProperty = 30,
        kLaunch = 201,
        kIsRunning = 202,
        kGetSpecifier = 204,
        kGetTargets = 205,
        kGetDisplayName = 206,
        kBringToFront = 207,
        kLoadAppScript = 208,
        kPing = 209,
        kGetStatus = 210,
        kGetAppPath = 213,
        kGetPreferredApp = 217,
        kGetInfo = 218,
        kPendingResponses = 219,
        kSupportsVDBG = 224,
        kGetOMVDictionaryType = 227,
        kIsInstalled = 228,
        kUpdateConnectorCache = 229,
        kVGVersion = 231,
        kGetGroupForSpecifier = 232,
        kGetSpecifierForGroup = 233
    };

    // The list owns the record, but the four pointers in it are borrowed; the record keeps none of
    // their targets alive.
    struct MsgHandlerToEngine {
        VlScript::Engine* engine;
        TressilTalk* endpoint;
        TressilTalkLiveObject* object;
        TressilTalk::MsgHandler* handler;
    };
    // There is at most one entry per engine, and it is removed once its count reaches zero.
    struct EnginePending {
        VlScript::Engine* engine;
        std::int64_t count;
    };

    TressilTalkLiveObjectFactory();

    // The registered class object, or null.
    static TressilTalkLiveObjectFactory* get();

    VlCore::LiveObject* clone() override;
    int get(std::int32_t id, VlCore::Variant& result, VlCore::Error* error) override;
    int put(std::int32_t id, VlCore::Variant const& value, VlCore::Error* error) override;
    int call(std::int32_t id, VlCore::Array const& arguments, VlCore::Variant& result, VlCore::Error* error) override;
    // Engine deletion: its handlers leave their endpoints.
    void notify(std::uint32_t notice, void* data) override;

    TressilTalkContext* getTressilTalkContext() const;

    void addDependency(VlScript::Engine* engine, TressilTalk* endpoint, TressilTalkLiveObject* object,
        TressilTalk::MsgHandler* handler);
    // Frees the record, so the caller's pointer is invalid afterwards; a record that is not in the
    // list is ignored.
    void removeDependency(MsgHandlerToEngine* record, bool deleteHandler);
    void removeDependency(TressilTalk::MsgHandler* handler, bool deleteHandler);
    void removeDependency(TressilTalkLiveObject* object, bool deleteHandler);
    void removeDependency(VlScript::Engine* engine, bool deleteHandler);

    EnginePending* findPending(VlScript::Engine* engine);
    void removePending(VlScript::Engine* engine);
    std::int64_t getPendingResponses(VlScript::Engine* engine);

    // This is the live list: adding or removing a dependency can invalidate iterators into it.
    std::vector<MsgHandlerToEngine*> const& dependencies() const { return mDependencies; }

protected:
    ~TressilTalkLiveObjectFactory() override;

private:
    // Returns a negative code for an id it does not handle, which get takes as the sign to ask the
    // base class.
    int getStatic(std::int32_t id, VlCore::Variant& result);
    void callStatic(std::int32_t id, VlCore::Array const& arguments, VlCore::Variant& result);
    // Removes, newest first, every record that the test picks.
    template <typename Test>
    void removeWhere(Test test, bool deleteHandler);

    VlCore::LivePropertyManager mStaticProperties;
    ZStringLocalizer* mLocalizer;
    std::vector<MsgHandlerToEngine*> mDependencies;
    std::vector<EnginePending*> mPending;
    // True while this object is registered with the Broadcaster, which holds as long as mPending
    // has entries.
    bool mListening;
};

}  // namespace VlObjects
