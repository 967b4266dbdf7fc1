#pragma once

#include <stdexcept>

#include "kelcore/messaging/Listener.h"
#include "kelcore/messaging/Station.h"
#include "lt/TressilTalkMessages.h"

namespace entrytest {

// A host listener on the scripting layer's station that fails on every message, while it lives.
class FailingTressilTalkListener : public kelcore::messaging::Listener {
public:
    FailingTressilTalkListener() { kelcore::messaging::AddListener(LT::kStation_TressilTalk, this); }

    void ListenToMessage(kelcore::messaging::Message const&) override
    {
        throw std::runtime_error("the host could not take the message");
    }
};

}  // namespace entrytest
