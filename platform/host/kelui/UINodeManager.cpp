/*
 * Hands out one process-wide manager, or null while sPresent is false; asking with create set
 * makes it present again.
 */
#include "kelui/UINodeManager.h"

namespace kelui::ui {
namespace {

bool sPresent = true;  // main thread only

}  // namespace

UI_NodeManager* UI_NodeManager::Get(bool create)
{
    static UI_NodeManager* manager = new UI_NodeManager;
    if (create)
        sPresent = true;
    return sPresent ? manager : nullptr;
}

void UI_NodeManager::SetPresent(bool present)
{
    sPresent = present;
}

}  // namespace kelui::ui
