/*
 * Checks a script's disc settings, writes a short text as the disc image and remembers the
 * settings of each burn that succeeded. The checks run in order, sequence first, then TV standard,
 * then folder and disc name, and the first to fail gives the answer. The list of burns lasts for
 * the whole run and is emptied by ForgetBurnedDiscs.
 */
#include "nql/DiscBurning.h"

#include <string>

#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/ScriptActions/ActionResults.h"
#include "lt/ScriptClips.h"
#include "lt/ScriptEditing.h"
#include "model/FileReplacer.h"
#include "model/HostModel.h"
#include "model/ProjectFile.h"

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
    // The enum has a fixed underlying type, so it can hold numbers other than the two named ones;
    // without this check such a value would be written as NTSC below.
    if (preferences.mTVStandard != kTVStandard_NTSC && preferences.mTVStandard != kTVStandard_PAL)
        return kScriptResultUnknownTVStandard;
    // No disc drive here: the burner writes the disc's image into the output folder.
    std::string const folder = UTF16toStdString(preferences.mOutputFolder);
    if (folder.empty() || preferences.mDiscName.empty())
        return kScriptResultNoDiscImageFolder;
    host::model::ProjectState const& state = *host::model::HostModel::Instance().Project();
    // Folder "/out" and disc name "Trip" give "/out/Trip.iso".
    std::string const image = folder + "/" + UTF16toStdString(preferences.mDiscName) + ".iso";
    std::string const text = "disc: " + UTF16toStdString(preferences.mDiscName) + "\nsequence: "
        + UTF16toStdString(state.sequences.at(LT::script::ActiveSequence()).name)
        + "\ncopies: " + std::to_string(preferences.mCopies) + "\ntv standard: "
        + (preferences.mTVStandard == kTVStandard_PAL ? "PAL" : "NTSC") + "\nburner: "
        + UTF16toStdString(preferences.mBurner) + "\n";
    try {
        host::model::FileReplacer::Replace(image, text);
    } catch (host::model::ProjectFileError const& error) {
        host::HostLog::Instance().Record("NQL::ExportToDVDFromScript", {image, error.what()});
        return kScriptResultDiscImageNotWritten;
    }
    // Reached only once the image is written, so a failed burn leaves no record. The copy also
    // keeps the extra files and menu template, which the image text leaves out.
    Burns().push_back(preferences);
    return LT::kScriptActionResultSuccess;
}

std::vector<BurnDiscUIPreferences> const& BurnedDiscs()
{
    // This is the live list, not a snapshot: a later burn or ForgetBurnedDiscs changes what the
    // caller sees.
    return Burns();
}

void ForgetBurnedDiscs()
{
    Burns().clear();
}

}  // namespace NQL
