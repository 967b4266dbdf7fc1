#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace host {

// What the simulated host does when it is asked something: tests and fixtures fill it, the
// stand-ins consult it. A command nobody set up is accepted and does nothing else.
class Reactions {
public:
    struct Command {
        bool accept = true;
        // Runs once the command is accepted: at once, or after the delay on the host clock.
        std::function<void()> effect;
        std::uint64_t delayMilliseconds = 0;
    };

    static Reactions& Instance();

    void OnCommand(std::int32_t command, Command reaction);
    // The host's own answer to a command: accepted at once, with the effect.
    void OnCommandEffect(std::int32_t command, std::function<void()> effect);
    // The host's own answer to a command it takes only when it can carry it out (one that needs
    // a title open, a story made...): the attempt runs at once and says whether it did. A reaction
    // set later for the command replaces it.
    void OnCommandAttempt(std::int32_t command, std::function<bool()> attempt);
    // Adds an effect after the one the command's reaction has (keeping whether it is accepted and
    // its delay): parts of the host that answer one command all act on it.
    void AddCommandEffect(std::int32_t command, std::function<void()> effect);
    Command ForCommand(std::int32_t command) const;
    // Runs the accepted command's effect as its reaction says; returns whether it was accepted.
    bool React(std::int32_t command) const;
    // The same for the host's own actions, by the name the host log gives them (for adding
    // clips, the settings overwrite the host runs meanwhile).
    void OnAction(std::string const& action, Command reaction);
    Command ForAction(std::string const& action) const;
    bool ReactToAction(std::string const& action) const;
    // Forgets every reaction set up, the host's own ones included.
    void Clear();

private:
    mutable std::mutex mMutex;
    std::map<std::int32_t, Command> mCommands;
    std::map<std::int32_t, std::function<bool()>> mAttempts;
    std::map<std::string, Command> mActions;
};

}  // namespace host
