/*
 * Stands in for the notification service with three flags that SetState replaces together.
 * GetInstance makes a new client on each call while the service runs. A client holds no state of
 * its own, so one handed out earlier also answers with the latest signed-in flag.
 */
#include "nql/GNS.h"

#include "mk/views/ModelView.h"

namespace NQL::GNS {
namespace {

struct State {
    bool supported = true;
    bool running = true;
    bool signedIn = false;
};

State& TheState()
{
    static State* state = new State;
    return *state;
}

class Client : public host::views::CountedView<IGNSSupport> {
public:
    Client() : CountedView(host::model::kNoEntry) {}
    bool IsUserSignedIn() const override { return TheState().signedIn; }
};

}  // namespace

bool IsGNSSupported()
{
    return TheState().supported;
}

kelcore::classref::InterfaceRef<IGNSSupport> GetInstance()
{
    if (!TheState().running)
        return {};
    return kelcore::classref::InterfaceRef<IGNSSupport>(new Client);
}

void SetState(bool supported, bool running, bool signedIn)
{
    TheState() = State {supported, running, signedIn};
}

}  // namespace NQL::GNS
