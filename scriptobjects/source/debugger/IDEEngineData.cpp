/*
 * Ties an engine to its debug interface and to a context that the backend sets up at construction
 * and takes back at destruction. The interface is looked up once and kept, so a provider set later
 * affects only records made after it.
 */
#include "IDEEngineData.h"

#include "IDEBackend.h"
#include "VlScript/DebugAPI.h"
#include "VlScript/Engine.h"

namespace VlObjects {

namespace {
IDEEngineData::DebugAPIProvider sProvider = nullptr;
}

VlScript::DebugAPI* IDEEngineData::debugAPIOf(VlScript::Engine* engine)
{
    // A provider replaces the lookup altogether; even its null answer is final.
    if (sProvider != nullptr)
        return sProvider(engine);
    return static_cast<VlScript::DebugAPI*>(engine->getInterface(VlScript::kDebugAPI));
}

void IDEEngineData::setDebugAPIProvider(DebugAPIProvider provider)
{
    sProvider = provider;
}

IDEEngineData::IDEEngineData(IDEBackend* backend, VlScript::Engine* engine, bool temporary)
    : mBackend(backend)
    , mEngine(engine)
    , mName(engine->getName())
    , mDebugAPI(debugAPIOf(engine))
    , mContext(nullptr)
    , mStop(false)
    , mInBreak(false)
    , mTemporary(temporary)
{
    if (mBackend != nullptr)
        mContext = mBackend->setupContext(engine);
}

IDEEngineData::~IDEEngineData()
{
    // With mEngine cleared, neither the profiling level nor the context is touched.
    if (mEngine != nullptr) {
        // A record of one request leaves the engine's settings as the request found them.
        if (!mTemporary)
            mEngine->setProfilingLevel(0);
        if (mBackend != nullptr)
            mBackend->releaseContext(mEngine, mContext);
    }
}

}  // namespace VlObjects
