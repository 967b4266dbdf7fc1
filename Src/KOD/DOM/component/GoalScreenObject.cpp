#include "DOM/component/GoalScreenObject.h"

#include "tvn/Application.h"

namespace KVR::DOM {

using KVR::Engine::ScriptItem;
using KVR::Engine::ValidateOut;

namespace {

// The UI command that closes the goal screen.
constexpr std::int32_t kCloseGoalScreenCommand = 1916;

}  // namespace

GoalScreenObject::GoalScreenObject()
{
    RegisterItem(
        ScriptItem::ConstructMethod(u"closeGoalScreen", &ValidateOut<bool>, &GoalScreenObject::CloseGoalScreen, this));
}

GoalScreenObject::~GoalScreenObject() = default;

bool GoalScreenObject::CloseGoalScreen()
{
    if (!TVN::Application::Instance().IsGoalScreenShown())
        return true;
    TVN::Commander* const target = TVN::Commander::GetTarget();
    return target && target->PostCommand(kCloseGoalScreenCommand);
}

}  // namespace KVR::DOM
