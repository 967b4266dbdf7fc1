// One start-up and shut-down of the library as the host does it: the stand-in host set up,
// VN::Initialize, VN::SetDebugger, a one-line script, VN::Terminate. Exit status 0 when the
// script ran.
#include "EntryAPI.h"
#include "kelcore/messaging/Station.h"
#include "kwx/ApplicationVersion.h"
#include "lt/Stations.h"
#include "yrl/Stations.h"

int main()
{
    KWX::SetApplicationVersion("22.0");
    kelcore::messaging::CreateStation(YRL::kStation_Idle);
    kelcore::messaging::CreateStation(LT::kStation_ScriptManager);
    VN::Initialize();
    VN::SetDebugger();
    kelcore::Result const result = VN::RunScript(VN::CreateDynamicScriptObject(std::string("6 * 7;"), {}));
    VN::Terminate();
    return result == VN::kResult_Success ? 0 : 1;
}
