#pragma once

namespace host {

// The modes and views the simulated host's UI is in, switched by its commands: the editing mode
// commands also open the video-story workflow (TVN::Application's video-story query) in its mode
// and close it in the others; "ExCr" leaves video-story mode for expert editing, refused outside
// it. Main thread only.
class UIModes {
public:
    enum class Editing { kQuick, kExpert, kVideoStory };
    enum class Timeline { kTrack, kScene };
    enum class Organizer { kProject, kCatalogue };
    enum class EditPanel { kNone, kTitles, kClipArt };

    static Editing GetEditing();
    static Timeline GetTimeline();
    static Organizer GetOrganizer();
    static EditPanel GetEditPanel();

    // Back to a fresh host's UI (expert editing, track timeline, project view, no edit panel) and
    // its reactions to the switching commands.
    static void Reset();
};

}  // namespace host
