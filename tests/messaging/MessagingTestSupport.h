/*
 * Helpers shared by the messaging tests: a clock moved by hand, a guard for two static message
 * settings, and converters to standard types that the test framework can compare and print. Clock
 * and guard change shared state when built and undo it when destroyed, so they belong on the stack
 * or in a fixture and can't be copied.
 */
#pragma once
#include "TressilTalkConstants.h"
#include "TressilTalkHeader.h"
#include "TressilTalkMessage.h"
#include "UtcClock.h"

#include <string>
#include <utility>
#include <vector>

namespace messaging_test {

using Message = VlObjects::TressilTalk::Message;
using Headers = std::vector<std::pair<std::string, std::string>>;

const unsigned long kNone = TressilTalkData::TR_INVALID_MESSAGE_NUMBER;

// Drives the platform clock by hand for the life of the object.
class VirtualClock {
public:
    explicit VirtualClock(long unixSeconds) : mNow(unixSeconds) { apply(); }
    // Ends virtual time altogether instead of returning to an earlier setting, so two of these
    // should not be alive together.
    ~VirtualClock() { vnos::UtcClock::clearVirtual(); }
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    void advance(long seconds)
    {
        mNow += seconds;
        apply();
    }
    long now() const { return mNow; }

private:
    // Shifts Unix seconds by a fixed offset into the platform clock's count: 1700000000 becomes
    // 3782844800. The cast comes first so that the sum is formed in 64 bits.
    void apply() { vnos::UtcClock::setVirtual({static_cast<std::uint64_t>(mNow) + 2082844800ULL, 0}); }
    long mNow;
};

// Restores both digest switches after a test changes them.
class DigestSwitches {
public:
    DigestSwitches(bool authentication, bool createDigest)
        : mAuthentication(Message::getAuthentication()), mCreateDigest(Message::getCreateDigest())
    {
        // The old values were saved in the initializer list, before these calls overwrite them.
        Message::setAuthentication(authentication);
        Message::setCreateDigest(createDigest);
    }
    ~DigestSwitches()
    {
        Message::setAuthentication(mAuthentication);
        Message::setCreateDigest(mCreateDigest);
    }
    DigestSwitches(const DigestSwitches&) = delete;
    DigestSwitches& operator=(const DigestSwitches&) = delete;

private:
    bool mAuthentication;
    bool mCreateDigest;
};

inline Headers headersOf(const Message& message)
{
    Headers headers;
    // Keeps the list's own order, so tests can check where a header sits as well as its value.
    for (const VlObjects::TressilTalk::Header* h = message.firstHeader(); h != nullptr; h = h->mNext)
        headers.emplace_back(
            std::string(h->mName.text(), h->mName.length()), std::string(h->mValue.text(), h->mValue.length()));
    return headers;
}

inline std::string str(const VlObjects::SoString& text)
{
    // Built from the stored length, so a zero byte inside the text would not cut it short.
    return std::string(text.text(), static_cast<std::size_t>(text.length()));
}

}  // namespace messaging_test
