#pragma once

namespace kelui::ui {

// The UI's node manager: whether a modal window is up.
class UI_NodeManager {
public:
    // The manager; null when the UI has none and create is false (host side: SetPresent).
    static UI_NodeManager* Get(bool create);
    static void SetPresent(bool present);

    bool HasModalWindow() const { return mModal; }
    // Host side: a modal window opens or closes.
    void SetModalWindow(bool modal) { mModal = modal; }

private:
    UI_NodeManager() = default;
    bool mModal = false;
};

}  // namespace kelui::ui
