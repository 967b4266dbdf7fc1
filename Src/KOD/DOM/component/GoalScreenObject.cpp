/*
 * Gives scripts one method that asks the host to close its goal screen, and counts a screen that
 * is not shown as already closed.
 */
#include "DOM/component/GoalScreenObject.h"

#include "DOM/MemberRows.h"
#include "tvn/Application.h"

namespace KVR::DOM {

namespace {

// The UI command that closes the goal screen.
constexpr std::int32_t kCloseGoalScreenCommand = 1916;

MemberRow<GoalScreenObject> const kRows[] = {
    {u"closeGoalScreen", Method<&GoalScreenObject::CloseGoalScreen>()},
};

}  // namespace

GoalScreenObject::GoalScreenObject()
{
    RegisterRows(*this, kRows);
}

GoalScreenObject::~GoalScreenObject() = default;

bool GoalScreenObject::CloseGoalScreen()
{
    if (!TVN::Application::Instance().IsGoalScreenShown())
        return true;
    // Without a target the result is false; true means the command was taken, not that the screen
    // has gone.
    TVN::Commander* const target = TVN::Commander::GetTarget();
    return target && target->PostCommand(kCloseGoalScreenCommand);
}

}  // namespace KVR::DOM
