#pragma once
#include "SoLockable.h"

#include <atomic>

namespace TressilTalkData {

// The process-wide digest switches: test the digests of read messages
// (authentication) and write a digest line in front of written ones (createDigest).
// Both start on.
class MessageGlobals : public VlObjects::SoLockable {
public:
    MessageGlobals();
    ~MessageGlobals() override;

    // Creates the instance when there is none.
    static void init();
    // Deletes the instance; the next use creates a fresh one.
    static void exit();
    static MessageGlobals* get();

    bool getAuthentication() const;
    void setAuthentication(bool on);
    bool getCreateDigest() const;
    void setCreateDigest(bool on);

private:
    bool mAuthentication;
    bool mCreateDigest;
};

extern std::atomic<MessageGlobals*> gMessageGlobals;

}  // namespace TressilTalkData
