#pragma once

#include <cstdint>
#include <map>

#include "tvn/Commander.h"

namespace QPV {

using ViewID = std::int32_t;

// A view of the workspace; its UI object takes commands when it is a TVN::WindowImpl.
class View {
public:
    explicit View(TVN::Commander* uiObject) : mUIObject(uiObject) {}
    TVN::Commander* GetUIObject() const { return mUIObject; }

private:
    TVN::Commander* mUIObject;
};

// The views the workspace has open, by id. Main thread only.
class ViewFactory {
public:
    static ViewFactory& Instance();

    // Null when no view of that id is open.
    View* GetView(ViewID id);
    // Host side: a view opens (replacing one of the same id) or closes.
    void OpenView(ViewID id, TVN::Commander* uiObject);
    void CloseView(ViewID id);

private:
    std::map<ViewID, View> mViews;
};

}  // namespace QPV
