#pragma once

namespace host {

// The program monitor of the simulated host: its command handler, playback, the playback
// quality, the full-screen view and the answer to full-screen queries. Main thread only.
class ProgramMonitor {
public:
    enum class Quality { kAutomatic, kHighest };

    // Opens the monitor (stopped, normal view, automatic quality) and installs the host's
    // reactions to its commands.
    static void Open();
    // Closes it: no handler and no answer to queries; the reactions stay.
    static void Close();
    // The monitor panel's command handler alone (object tracking shares the panel): present
    // while the panel is open.
    static void OpenHandler();
    static void CloseHandler();

    static bool IsPlaying();
    static bool IsFullScreen();
    static Quality GetQuality();
    // Host side: the user switches the view.
    static void SetFullScreen(bool fullScreen);
};

}  // namespace host
