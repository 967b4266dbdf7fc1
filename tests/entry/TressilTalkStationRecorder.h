#pragma once

#include <memory>
#include <vector>

#include "kelcore/messaging/Listener.h"
#include "kelcore/messaging/Station.h"
#include "kelcore/messaging/TypedMessage.h"
#include "lt/TressilTalkMessages.h"

namespace entrytest {

// Every message broadcast on the station the scripting layer reports peers' requests on, kept
// in order while the recorder lives.
class TressilTalkStationRecorder : public kelcore::messaging::Listener {
public:
    TressilTalkStationRecorder() { kelcore::messaging::AddListener(LT::kStation_TressilTalk, this); }

    void ListenToMessage(kelcore::messaging::Message const& message) override
    {
        mMessages.emplace_back(message.Clone());
    }

    std::size_t Count() const { return mMessages.size(); }

    // The messages of one type, in order.
    template <class M>
    std::vector<M const*> Of() const
    {
        std::vector<M const*> found;
        for (auto const& message : mMessages)
            if (M const* typed = kelcore::messaging::MessageCast<M>(*message))
                found.push_back(typed);
        return found;
    }

private:
    std::vector<std::unique_ptr<kelcore::messaging::Message>> mMessages;
};

}  // namespace entrytest
