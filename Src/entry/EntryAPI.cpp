#include "EntryAPI.h"

#include <memory>

#include "DOM/project/PeerRunning.h"
#include "KODScriptFramework.h"
#include "PeerQueries.h"
#include "ScriptManager.h"

namespace VN {

// The one script manager between Initialize and Terminate.
ScriptManager* sScriptManager = nullptr;

void Initialize()
{
    if (sScriptManager)
        return;
    // A start-up that throws is undone by the manager's destructor before the host sees it.
    std::unique_ptr<ScriptManager> manager(new ScriptManager);
    KVR::DOM::SetAnalysisAppQuery(&IsMVRRunning);
    manager->Start();
    sScriptManager = manager.release();
}

void SetDebugger()
{
    // Once per start-up, and only after Initialize: a second initialiser would store the host's
    // records again and lose them when the first one went.
    if (!sScriptManager || IsKODScriptFrameworkStarted())
        return;
    sScriptManager->AttachDebugger();
    StartKODScriptFramework();
}

kelcore::Result RunScript(ScriptObject const& script)
{
    if (!sScriptManager)
        return kResult_NotInitialized;
    return sScriptManager->RunScript(script);
}

void Terminate()
{
    // The object model goes first, while the engine and the libraries it lives in are still there.
    TerminateKODScriptFramework();
    ScriptManager* const manager = sScriptManager;
    sScriptManager = nullptr;
    delete manager;
}

}  // namespace VN
