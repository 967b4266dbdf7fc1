#include "nql/SmartTagging.h"

#include <string>
#include <utility>

#include "app/MediaAnalyzer.h"
#include "app/ObjectTracker.h"
#include "app/ThemesAndTagging.h"
#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "model/HostModel.h"

namespace NQL {
namespace {

// The seventh filter is the object tracker's; the others are the content analysis's.
constexpr std::size_t kObjectTrackingFilter = 6;

// "1010000": one digit per filter, in the record's order.
std::string FilterDigits(SmartTagging::FiltersSelected const& filters)
{
    std::string digits;
    for (bool const on : {filters.mFilter1, filters.mFilter2, filters.mFilter3, filters.mFilter4, filters.mFilter5,
             filters.mFilter6, filters.mFilter7})
        digits += on ? '1' : '0';
    return digits;
}

}  // namespace

void DoSmartTagging(
    SmartTagging::FiltersSelected const& filters, std::vector<kelcore::UTF16String>& report, bool showProgress)
{
    std::string const digits = FilterDigits(filters);
    host::HostLog::Instance().Record("NQL::DoSmartTagging", {digits, showProgress ? "true" : "false"});
    host::model::HostModel& hostModel = host::model::HostModel::Instance();
    if (!hostModel.Project() || digits.find('1') == std::string::npos)
        return;
    // A report the host was set up to give stands for the analysis.
    std::vector<kelcore::UTF16String> const& texts = host::ThemesAndTagging::Instance().analysisReport;
    if (!texts.empty()) {
        report.insert(report.end(), texts.begin(), texts.end());
        return;
    }
    // The filters in the host's order, one digit each; every catalogued clip is analysed, and
    // the report has a line for each clip the filters found tags in.
    std::vector<kelcore::UTF16String> chosen;
    std::vector<kelcore::UTF16String> const& installed = hostModel.Analysis().filters;
    for (std::size_t i = 0; i < digits.size() && i < installed.size(); ++i)
        if (digits[i] == '1')
            chosen.push_back(installed[i]);
    bool const tracking = digits[kObjectTrackingFilter] == '1';
    hostModel.Edit([&](host::model::ProjectState& state) {
        bool changed = tracking && host::ObjectTracker::TrackClips(state);
        std::vector<host::model::EntryId> clips;
        for (auto const& entry : std::as_const(state).masterClips)
            if (entry.second.mediaId != host::model::kUncataloguedMedia)
                clips.push_back(entry.first);
        for (host::model::EntryId const clip : clips) {
            kelcore::UTF16String line;
            for (kelcore::UTF16String const& filter : chosen) {
                changed = host::MediaAnalyzer::Analyze(state, clip, filter) || changed;
                for (std::int32_t const tag : host::MediaAnalyzer::TagsOf(filter, state.masterClips.at(clip))) {
                    auto const text = hostModel.Analysis().tagTexts.find(tag);
                    if (text != hostModel.Analysis().tagTexts.end())
                        line += (line.empty() ? u"" : u", ") + text->second;
                }
            }
            if (!line.empty())
                report.push_back(state.masterClips.at(clip).name + u": " + line);
        }
        return changed;
    });
}

void SetObjectTrackAutomationSettings(kelcore::UTF16String const& setting, unsigned int value)
{
    host::HostLog::Instance().Record(
        "NQL::SetObjectTrackAutomationSettings", {kelcore::utility::UTF16toStdString(setting), std::to_string(value)});
    host::ThemesAndTagging::Instance().objectTrackSettings[setting] = value;
}

}  // namespace NQL
