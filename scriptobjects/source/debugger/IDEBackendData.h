/*
 * Holds the state that the backend's methods share and change directly; it has no logic beyond its
 * cleanup.
 */
#pragma once
#include "SoString.h"
#include "TressilTalk.h"
#include "VlCore/FileSpec.h"
#include "VlCore/Services.h"
#include "VlCore/String.h"
#include "VlScript/DebugAPI.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VlObjects {

class IDEBackend;
class IDEEngineData;
class IDEEngineDeletionListener;

// What the debugger backend keeps.
class IDEBackendData {
public:
    IDEBackendData() = default;
    // Defined out of line because the listener type is incomplete here, and the unique_ptr needs
    // the full type to delete it.
    ~IDEBackendData();
    IDEBackendData(const IDEBackendData&) = delete;
    IDEBackendData& operator=(const IDEBackendData&) = delete;

    std::vector<IDEEngineData*> mEngines;  // each holds one reference
    // Profiler results by engine name; eval empties an engine's entry before each script text it
    // compiles.
    std::map<std::u16string, std::vector<VlScript::ProfilerData>> mProfiles;
    VlCore::String mAppName;
    SoString mDebuggerSpecifier;
    VlCore::String mDebuggerVersion;
    VlCore::FileSpec mScriptsFolder;
    IDEBackend* mBackend = nullptr;
    std::unique_ptr<TressilTalk::Message> mNotification;
    // Owned despite the raw pointer: the destructor deletes it.
    TressilTalk* mEndpoint = nullptr;
    const VlCore::Encoder* mEncoder = nullptr;
    VlCore::Context::Check mPreviousCheck = nullptr;
    void* mPreviousCheckData = nullptr;
    // Nesting count of suspended message processing; zero means not suspended.
    int mBusy = 0;
    int mEvaluating = 0;  // evaluations of the debugger in progress
    bool mDisconnected = false;
    bool mShutdown = false;
    bool mXML = false;
    std::unique_ptr<IDEEngineDeletionListener> mDeletions;
};

}  // namespace VlObjects
