#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace host {

// What the simulated host does when it is asked something: the host's parts install their
// reactions when it starts, tests may replace them. A command nobody set up is refused: the host
// never answers success for what it did not do. An action nobody set up goes ahead, since the
// host's own code makes its effect; a reaction only lets a test refuse or delay it.
class Reactions {
public:
    struct Command {
        bool accept = true;  // a reaction that is set up accepts unless it says otherwise
        // Runs once the command is accepted: at once, or after the delay on the host clock.
        std::function<void()> effect;
        std::uint64_t delayMilliseconds = 0;
        // In place of an effect: runs at once and answers whether it took place; a command whose
        // attempt did nothing is refused.
        std::function<bool()> attempt;
    };

    static Reactions& Instance();

    void OnCommand(std::int32_t command, Command reaction);
    // The host's own answer to a command: accepted at once, with the effect.
    void OnCommandEffect(std::int32_t command, std::function<void()> effect);
    // The host's answer to a command that can find nothing to do: accepted when it took place.
    void OnCommandAttempt(std::int32_t command, std::function<bool()> attempt);
    // Adds an effect after the one the command's reaction has (keeping whether it is accepted and
    // its delay): parts of the host that answer one command all act on it.
    void AddCommandEffect(std::int32_t command, std::function<void()> effect);
    // The reaction set up for the command; one that refuses when there is none.
    Command ForCommand(std::int32_t command) const;
    bool HandlesCommand(std::int32_t command) const;
    // The commands set up to be accepted with neither an effect nor an attempt: accepted and
    // dropped, which the host's own reactions never are.
    std::vector<std::int32_t> CommandsAcceptedWithoutEffect() const;
    // Runs the accepted command's effect as its reaction says; returns whether it was accepted.
    bool React(std::int32_t command) const;
    // A panel's own answer to a command, where it differs from the host's (the monitor's
    // full-screen button leaves the full-screen view the main window's command enters).
    void OnHandlerCommand(std::int32_t handler, std::int32_t command, Command reaction);
    // The panel's own reaction when it has one, else the host's.
    bool ReactForHandler(std::int32_t handler, std::int32_t command) const;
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
    std::map<std::string, Command> mActions;
    std::map<std::pair<std::int32_t, std::int32_t>, Command> mHandlerCommands;
};

}  // namespace host
