#pragma once

namespace LT {

// The timeline's part in selecting: on LT::SelectItemInTimeline it makes the item its
// sequence's selection, or adds it. Installed while the simulated host runs.
void StartTimelineSelection();
void StopTimelineSelection();

}  // namespace LT
