#include "nql/DiscBurning.h"

#include <string>

#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/ScriptActions/ActionResults.h"
#include "lt/ScriptClips.h"
#include "lt/ScriptEditing.h"

namespace NQL {
namespace {

std::vector<BurnDiscUIPreferences>& Burns()
{
    static auto* burns = new std::vector<BurnDiscUIPreferences>;
    return *burns;
}

}  // namespace

kelcore::UTF16String ExportToDVDFromScript(BurnDiscUIPreferences const& preferences)
{
    using kelcore::utility::UTF16toStdString;
    host::HostLog::Instance().Record("NQL::ExportToDVDFromScript",
        {std::to_string(preferences.mRecordVersion), std::to_string(preferences.mCopies),
            std::to_string(preferences.mTVStandard), UTF16toStdString(preferences.mDiscName),
            UTF16toStdString(preferences.mBurner), UTF16toStdString(preferences.mOutputFolder),
            std::to_string(preferences.mSpeed)});
    if (LT::script::ActiveSequence() == host::model::kNoEntry)
        return LT::kScriptActionResultNoSequence;
    if (preferences.mTVStandard != kTVStandard_NTSC && preferences.mTVStandard != kTVStandard_PAL)
        return kScriptResultUnknownTVStandard;
    Burns().push_back(preferences);
    return LT::kScriptActionResultSuccess;
}

std::vector<BurnDiscUIPreferences> const& BurnedDiscs()
{
    return Burns();
}

void ForgetBurnedDiscs()
{
    Burns().clear();
}

}  // namespace NQL
