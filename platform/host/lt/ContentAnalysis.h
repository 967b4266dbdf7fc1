#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "kelcore/UTF16String.h"
#include "vz/VZPluginManager.h"

namespace TVN {
class Application;
}

namespace LT {

namespace MVR {

// The filters the content-analysis application runs, appended in its order.
void GetMVREnabledFilterNames(std::vector<kelcore::UTF16String>& names);

}  // namespace MVR

// An analysis job run without its dialog: each filter over the media of each id. The clips of
// that media then record the filters as run (one undoable edit).
class ContentAnalysisDialogHeadless {
public:
    static constexpr std::int32_t kRunFailed = 1;
    static constexpr std::int32_t kRunDone = 0;

    ContentAnalysisDialogHeadless(std::string name, TVN::Application& application,
        boost::shared_ptr<std::vector<int>> mediaIds, std::vector<VZ::IVZFilterModuleRef> filters, bool flag1,
        bool flag2, bool flag3, bool flag4, bool flag5);

    // kRunFailed when the host cannot analyse or an id names no media of the project.
    std::int32_t Run();
    // After a failed run: the job's pending close is done.
    void DoCloseHandlingIfPending();

private:
    std::string mName;
    boost::shared_ptr<std::vector<int>> mMediaIds;
    std::vector<VZ::IVZFilterModuleRef> mFilters;
    std::vector<bool> mFlags;
    bool mClosePending = false;
};

}  // namespace LT
