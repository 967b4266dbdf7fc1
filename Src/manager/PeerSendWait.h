// How long the peer hooks wait for a sent message to leave the host.
#pragma once

namespace VlObjects {
class TressilTalk;
}

namespace VN {

// The waits of the peer hooks for a sent message to leave the host: at most kPasses passes of
// pumping the outgoing messages, then a sleep of one slice. The slices live here so that tests
// can shorten them.
class PeerSendWait {
public:
    static constexpr int kPasses = 20;
    static constexpr unsigned kShortSliceMilliseconds = 1;
    static constexpr unsigned kLongSliceMilliseconds = 1000;

    enum class Length { kShort, kLong };

    // Whether the endpoint still had outgoing messages after the last pass. Only the outgoing
    // queue counts: an incoming message that waits for the next idle pump is not the send's.
    static bool Wait(VlObjects::TressilTalk const& endpoint, Length length);

    static unsigned SliceMilliseconds(Length length);
    static void SetLongSliceMilliseconds(unsigned milliseconds);
    static void Reset();
};

}  // namespace VN
