#pragma once

namespace host {

// The timeline panel of the simulated host: its command handler, and what the host does on the
// timeline and render commands (on the sequence the timeline shows, with the clipboard of the
// edit commands). Main thread only.
class TimelinePanel {
public:
    // Opens the panel and installs the host's reactions to the commands; an open panel is
    // reopened with an empty clipboard.
    static void Open();
    // Closes the panel (its handler goes) and forgets the clipboard; the reactions stay, as
    // the workspace still takes its commands.
    static void Close();
    static bool IsOpen();
};

}  // namespace host
