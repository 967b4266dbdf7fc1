/*
 * Runs the host's content analysis for two script methods. Both fill a filter set and pass it
 * through one helper, which runs the analysis and gives back its report lines. One method turns
 * the report into a script array; the other hands over its tracking settings first and drops the
 * report. Both end with the success code.
 */
#include "DocumentSmartTagging.h"

#include <vector>

#include "AutomationMembers.h"
#include "ScriptErrors.h"
#include "VlCore/Array.h"
#include "lt/ScriptActions/ActionResults.h"
#include "nql/SmartTagging.h"

namespace VN {
namespace {

// The analysis runs without its progress display.
constexpr bool kNoProgress = false;

std::vector<kelcore::UTF16String> RunAnalysis(NQL::SmartTagging::FiltersSelected const& filters)
{
    std::vector<kelcore::UTF16String> report;
    NQL::DoSmartTagging(filters, report, kNoProgress);
    return report;
}

}  // namespace

namespace DocumentSmartTagging {

int DoSmartTagging(DocumentLiveObject&, ScriptArguments const& arguments, VlCore::Variant& result)
{
    NQL::SmartTagging::FiltersSelected filters;
    // Script order differs from filter numbers: argument 0 sets filter 2, argument 3 sets filter
    // 1, and argument 5 sets both 6 and 7.
    filters.mFilter2 = arguments.Bool(0);
    filters.mFilter3 = arguments.Bool(1);
    filters.mFilter4 = arguments.Bool(2);
    filters.mFilter1 = arguments.Bool(3);
    filters.mFilter5 = arguments.Bool(4);
    filters.mFilter6 = filters.mFilter7 = arguments.Bool(5);
    std::vector<kelcore::UTF16String> const report = RunAnalysis(filters);
    // An empty report counts as failure, told by a string where a script otherwise gets an array.
    if (report.empty()) {
        StoreText(result, ScriptErrors::kSmartTaggingOperationError);
        return kMemberSucceeded;
    }
    VlCore::Array texts(report.size());
    for (std::size_t i = 0; i < report.size(); ++i) {
        VlCore::Variant text;
        StoreText(text, report[i]);
        texts.set(i, text);
    }
    result.setArray(texts);
    return kMemberSucceeded;
}

int DoObjectTracking(DocumentLiveObject&, ScriptArguments const& arguments, VlCore::Variant& result)
{
    NQL::SmartTagging::FiltersSelected filters;
    filters.mFilter7 = true;
    NQL::SetObjectTrackAutomationSettings(arguments.TextOrClassName(0), arguments.Unsigned(1));
    RunAnalysis(filters);  // what it finds stays with the host's clips
    StoreText(result, LT::kScriptActionResultSuccess);
    return kMemberSucceeded;
}

}  // namespace DocumentSmartTagging
}  // namespace VN
