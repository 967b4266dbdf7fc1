#pragma once

#include <vector>

#include "kelcore/UTF16String.h"

namespace NQL {
namespace SmartTagging {

// The analysis filters to run, in the host's order.
struct FiltersSelected {
    bool mFilter1 = false;
    bool mFilter2 = false;
    bool mFilter3 = false;
    bool mFilter4 = false;
    bool mFilter5 = false;
    bool mFilter6 = false;
    bool mFilter7 = false;
};

}  // namespace SmartTagging

// Runs the content analysis over the open project with the selected filters and appends what it
// reports to the list. Nothing runs without a project or without a filter.
void DoSmartTagging(
    SmartTagging::FiltersSelected const& filters, std::vector<kelcore::UTF16String>& report, bool showProgress);

// Prepares object tracking for the analysis that follows: the setting takes the value.
void SetObjectTrackAutomationSettings(kelcore::UTF16String const& setting, unsigned int value);

}  // namespace NQL
