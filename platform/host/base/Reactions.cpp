/*
 * Looks up stored reactions by command, by handler and command, or by action name, and runs them.
 * Lookups copy the reaction out under the mutex and Run executes the copy after the lock is
 * released, so an effect may itself install or replace reactions. A handler's own entry comes
 * before the command's, and an unknown command is refused while an unknown action is accepted.
 * Delayed effects go to the event loop, so they run only once that loop dispatches them.
 */
#include "base/Reactions.h"

#include "base/EventLoop.h"

namespace host {

Reactions& Reactions::Instance()
{
    static Reactions* reactions = new Reactions;
    return *reactions;
}

void Reactions::OnCommand(std::int32_t command, Command reaction)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mCommands[command] = std::move(reaction);
}

void Reactions::OnCommandEffect(std::int32_t command, std::function<void()> effect)
{
    Command reaction;
    reaction.effect = std::move(effect);
    OnCommand(command, std::move(reaction));
}

void Reactions::OnCommandAttempt(std::int32_t command, std::function<bool()> attempt)
{
    Command reaction;
    reaction.attempt = std::move(attempt);
    OnCommand(command, std::move(reaction));
}

void Reactions::AddCommandEffect(std::int32_t command, std::function<void()> effect)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Indexing creates a default entry, which accepts, so adding an effect to a command with no
    // reaction makes the host accept it. An entry with accept false stays refused, and its added
    // effect does not run.
    Command& reaction = mCommands[command];
    if (reaction.attempt) {
        // The old attempt moves into the new closure, which keeps its answer: the added effect
        // runs even when the attempt returned false.
        reaction.attempt = [attempt = std::move(reaction.attempt), effect] {
            bool const done = attempt();
            effect();
            return done;
        };
        return;
    }
    std::function<void()> before = std::move(reaction.effect);
    reaction.effect = [before = std::move(before), effect = std::move(effect)] {
        if (before)
            before();
        effect();
    };
}

Reactions::Command Reactions::ForCommand(std::int32_t command) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto const found = mCommands.find(command);
    if (found != mCommands.end())
        return found->second;
    Command refused;
    refused.accept = false;
    return refused;
}

bool Reactions::HandlesCommand(std::int32_t command) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mCommands.count(command) != 0;
}

std::vector<std::int32_t> Reactions::CommandsAcceptedWithoutEffect() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::int32_t> dropped;
    auto const drops = [](Command const& reaction) { return reaction.accept && !reaction.effect && !reaction.attempt; };
    for (auto const& [command, reaction] : mCommands)
        if (drops(reaction))
            dropped.push_back(command);
    // A command can be listed more than once, since each handler's entry adds its own.
    for (auto const& [key, reaction] : mHandlerCommands)
        if (drops(reaction))
            dropped.push_back(key.second);
    return dropped;
}

namespace {

// An attempt takes precedence over an effect and ignores the delay. True for a delayed effect
// means it was queued, not that it has run; with neither set, the command is accepted and nothing
// happens.
bool Run(Reactions::Command const& reaction)
{
    if (!reaction.accept)
        return false;
    if (reaction.attempt)
        return reaction.attempt();
    if (reaction.effect) {
        if (reaction.delayMilliseconds == 0)
            reaction.effect();
        else
            EventLoop::Instance().PostAfter(reaction.delayMilliseconds, reaction.effect);
    }
    return true;
}

}  // namespace

bool Reactions::React(std::int32_t command) const
{
    return Run(ForCommand(command));
}

void Reactions::OnHandlerCommand(std::int32_t handler, std::int32_t command, Command reaction)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mHandlerCommands[{handler, command}] = std::move(reaction);
}

bool Reactions::ReactForHandler(std::int32_t handler, std::int32_t command) const
{
    Command reaction;
    bool own = false;
    {
        // The lock ends with this block because React locks the same mutex again, which would
        // deadlock otherwise.
        std::lock_guard<std::mutex> lock(mMutex);
        auto const found = mHandlerCommands.find({handler, command});
        if (found != mHandlerCommands.end()) {
            reaction = found->second;
            own = true;
        }
    }
    return own ? Run(reaction) : React(command);
}

void Reactions::OnAction(std::string const& action, Command reaction)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mActions[action] = std::move(reaction);
}

Reactions::Command Reactions::ForAction(std::string const& action) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto const found = mActions.find(action);
    return found == mActions.end() ? Command() : found->second;
}

bool Reactions::ReactToAction(std::string const& action) const
{
    return Run(ForAction(action));
}

void Reactions::Clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mCommands.clear();
    mActions.clear();
    mHandlerCommands.clear();
}

}  // namespace host
