/*
 * Runs a set of filters over the media of given ids with no dialog, and hands out the filter names
 * enabled in the host model. Run logs the job, then passes each matching master clip and filter
 * name to MediaAnalyzer inside one model edit, and returns a status code. A failed run leaves a
 * flag that DoCloseHandlingIfPending logs and clears, so that call belongs after Run.
 */
#include "lt/ContentAnalysis.h"

#include <algorithm>

#include "app/MediaAnalyzer.h"
#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/EditSupport.h"
#include "model/HostModel.h"

namespace LT {

using host::model::HostModel;
using host::model::ProjectState;

namespace MVR {

void GetMVREnabledFilterNames(std::vector<kelcore::UTF16String>& names)
{
    auto const& enabled = HostModel::Instance().Analysis().enabled;
    names.insert(names.end(), enabled.begin(), enabled.end());
}

}  // namespace MVR

ContentAnalysisDialogHeadless::ContentAnalysisDialogHeadless(std::string name, TVN::Application&,
    boost::shared_ptr<std::vector<int>> mediaIds, std::vector<VZ::IVZFilterModuleRef> filters, bool flag1, bool flag2,
    bool flag3, bool flag4, bool flag5)
    : mName(std::move(name))
    , mMediaIds(std::move(mediaIds))
    , mFilters(std::move(filters))
    , mFlags {flag1, flag2, flag3, flag4, flag5}
{
}

std::int32_t ContentAnalysisDialogHeadless::Run()
{
    std::vector<kelcore::UTF16String> names;
    for (VZ::IVZFilterModuleRef const& filter : mFilters)
        names.push_back(filter->GetName());
    std::string ids;
    for (int id : *mMediaIds)
        ids += (ids.empty() ? "" : " ") + std::to_string(id);
    std::string filterText;
    for (kelcore::UTF16String const& name : names)
        filterText += (filterText.empty() ? "" : ", ") + kelcore::utility::UTF16toStdString(name);
    // Logged before the checks below, so a job that fails is on record too.
    host::HostLog::Instance().Record("LT::ContentAnalysisDialogHeadless::Run",
        {mName, "[" + ids + "]", "[" + filterText + "]",
            edit::Flags({mFlags[0], mFlags[1], mFlags[2], mFlags[3], mFlags[4]})});
    HostModel& model = HostModel::Instance();
    if (model.Analysis().failJobs || !model.Project()) {
        mClosePending = true;
        return kRunFailed;
    }
    bool known = true;
    model.Edit([&](ProjectState& state) {
        bool changed = false;
        for (int id : *mMediaIds) {
            bool found = false;
            for (auto& [entry, clip] : std::as_const(state).masterClips) {
                if (static_cast<int>(clip.mediaId) != id)
                    continue;
                found = true;
                // Analyze stands left of the ||, so it runs for each name even when changed is
                // already true; swapped round, the first change would skip the rest.
                for (kelcore::UTF16String const& name : names)
                    changed = host::MediaAnalyzer::Analyze(state, entry, name) || changed;
            }
            // An id without a clip does not end the loop: later ids are still analysed, and the
            // failure is reported after the edit.
            known = known && found;
        }
        return changed;
    });
    if (!known) {
        mClosePending = true;
        return kRunFailed;
    }
    // A run that changed nothing, for example with an empty id list, also counts as done.
    return kRunDone;
}

void ContentAnalysisDialogHeadless::DoCloseHandlingIfPending()
{
    if (mClosePending)
        host::HostLog::Instance().Record("LT::ContentAnalysisDialogHeadless::DoCloseHandlingIfPending", {mName});
    mClosePending = false;
}

}  // namespace LT
