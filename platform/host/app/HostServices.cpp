#include "app/HostServices.h"

#include "app/HostContent.h"
#include "app/Preferences.h"
#include "app/ProgramMonitor.h"
#include "app/UIModes.h"
#include "base/HostLog.h"
#include "kelcore/debug/DebugDatabase.h"
#include "model/HostModel.h"
#include "kitvault/PresetLibrary.h"
#include "nr/ModuleFactories.h"
#include "yrl/AutomationDataCollector.h"

namespace host {

void HostServices::Start()
{
    // The host's history names each step after the action that made it.
    model::HostModel::Instance().DescribeStepsWith([] { return HostLog::Instance().LastCall(); });
    Preferences::Reset();
    PresetLibrary::Reset();
    HostContent::Reset();
    UIModes::Reset();
    ProgramMonitor::Open();
    NR::RegisterModuleFactories();
}

void HostServices::Stop()
{
    NR::UnregisterModuleFactories();
    ProgramMonitor::Close();
    Preferences::Reset();
    PresetLibrary::Reset();
    YRL::AutomationDataCollector::Instance().Reset();
    kelcore::debug::DebugDatabase::Instance().Clear();
}

}  // namespace host
