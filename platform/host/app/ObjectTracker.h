#pragma once

#include <vector>

#include "kelcore/UTF16String.h"
#include "model/ProjectState.h"

namespace host {

// The host's object tracking in the monitor and the edit workspace's titles and clip-art panels
// that drop items on a tracked object. Started and stopped with the simulated host.
class ObjectTracker {
public:
    static void Start();
    static void Stop();

    // The monitor panel (its command handler) is open from Start on.
    static void OpenMonitor();
    static void CloseMonitor();
    // The user switched to manual tracking: both tracking and manual tracking are on.
    static void EnterManualMode();
    static bool IsTracking();
    static bool ShowsAllObjects();
    // The tracked object the monitor's commands act on; -1 for none.
    static int SelectedObject();

    // The analysis's automatic tracking, inside an edit: each clip of the shown sequence's video
    // tracks that has no tracked object yet gets one, the middle quarter of the frame, followed
    // through the whole clip (this host's tracker sees objects stand still). Whether it added one.
    static bool TrackClips(model::ProjectState& state);

    // What the panels offer, by name.
    static void SetTitleTemplates(std::vector<kelcore::UTF16String> names);
    static void SetClipArts(std::vector<kelcore::UTF16String> names);
};

}  // namespace host
