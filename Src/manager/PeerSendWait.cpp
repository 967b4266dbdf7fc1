/*
 * Holds the caller while an endpoint's sent messages drain, pumping and sleeping in turn, with the
 * long sleep kept in one process-wide atomic that a setter changes and Reset restores.
 */
#include "PeerSendWait.h"

#include <unistd.h>

#include <atomic>

#include "TressilTalk.h"

namespace VN {
namespace {

std::atomic<unsigned>& LongSlice()
{
    static std::atomic<unsigned> slice {PeerSendWait::kLongSliceMilliseconds};
    return slice;
}

constexpr unsigned kMicrosecondsPerMillisecond = 1000;

}  // namespace

unsigned PeerSendWait::SliceMilliseconds(Length length)
{
    return length == Length::kShort ? kShortSliceMilliseconds : LongSlice().load();
}

void PeerSendWait::SetLongSliceMilliseconds(unsigned milliseconds)
{
    LongSlice().store(milliseconds);
}

void PeerSendWait::Reset()
{
    LongSlice().store(kLongSliceMilliseconds);
}

bool PeerSendWait::Wait(VlObjects::TressilTalk const& endpoint, Length length)
{
    bool pending = endpoint.outgoingMessagePending();
    // An endpoint with nothing pending returns without a pump or a sleep. If the queue never
    // empties, 20 default long slices of 1000 ms hold the caller for about 20 s, and 20 short ones
    // for about 20 ms.
    for (int pass = 0; pending && pass < kPasses; ++pass) {
        VlObjects::TressilTalk::pump(VlObjects::TressilTalk::kOutgoing, nullptr);
        pending = endpoint.outgoingMessagePending();
        if (pending)
            ::usleep(SliceMilliseconds(length) * kMicrosecondsPerMillisecond);
    }
    return pending;
}

}  // namespace VN
