#include "nql/SmartTagging.h"

#include <string>

#include "app/ThemesAndTagging.h"
#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "model/HostModel.h"

namespace NQL {
namespace {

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
    if (!host::model::HostModel::Instance().Project() || digits.find('1') == std::string::npos)
        return;
    std::vector<kelcore::UTF16String> const& texts = host::ThemesAndTagging::Instance().analysisReport;
    report.insert(report.end(), texts.begin(), texts.end());
}

void SetObjectTrackAutomationSettings(kelcore::UTF16String const& setting, unsigned int value)
{
    host::HostLog::Instance().Record(
        "NQL::SetObjectTrackAutomationSettings", {kelcore::utility::UTF16toStdString(setting), std::to_string(value)});
    host::ThemesAndTagging::Instance().objectTrackSettings[setting] = value;
}

}  // namespace NQL
