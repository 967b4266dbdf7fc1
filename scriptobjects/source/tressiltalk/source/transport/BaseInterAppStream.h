#pragma once
#include "SoLockable.h"
#include "SoString.h"

#include <string>
#include <vector>

// One end of the transport between messaging endpoints: a named port that other
// processes post texts to, and the buffer of what has arrived. The platform part
// serves the port; this part keeps the buffer. The stream lock guards the buffer and
// whatever the platform part keeps of arrived data.
class BaseInterAppStream : public VlObjects::SoLockable {
public:
    // "\\.\port\Tam_and_Lorn_": the port of a stream is named this followed by the stream's name.
    static const char* const kPortNamePrefix;

    explicit BaseInterAppStream(const VlObjects::SoString& name);
    ~BaseInterAppStream() override;
    BaseInterAppStream(const BaseInterAppStream&) = delete;
    BaseInterAppStream& operator=(const BaseInterAppStream&) = delete;

    // No received text is buffered.
    virtual bool isEmpty() const;
    // All buffered text; the buffer is left empty.
    virtual VlObjects::SoString getMessages();
    // The same into texts without copying a single block: the room texts had serves a
    // block to come, so a reader that passes the same texts each time reuses it.
    void takeMessages(std::string& texts);
    // The stream serves its port.
    virtual bool isGood() const = 0;
    // What post did with a text.
    enum class Posted {
        kHandedOver,
        kBusy,     // the target is served but takes nothing now: nothing of the text went
        kRefused,  // nobody serves the target, or the text cannot go
    };

    // Posts text to the stream named target, waiting up to the send time-out for it to take
    // the text; true when it was handed over.
    [[nodiscard]] virtual bool send(const VlObjects::SoString& target, const VlObjects::SoString& text) const = 0;
    // Posts text to the stream named target without waiting for it. Texts to one target keep
    // their order: one that is handed over arrives after those handed over before it, even
    // when the target takes it in only later (flush). A stream that cannot tell a busy target
    // from a missing one posts through send.
    [[nodiscard]] virtual Posted post(const VlObjects::SoString& target, const VlObjects::SoString& text) const;
    // Moves what post has handed over on to the targets that take it now, without waiting;
    // true when nothing is left under way.
    virtual bool flush() const;
    // Moves at most one arrived block into the buffer.
    virtual bool receive() = 0;
    // Takes in what has been posted to the stream, without waiting; true when blocks wait
    // for receive.
    virtual bool messagePending() const = 0;
    // A stream of that name could be opened now; the platform stream answers, any other
    // says no.
    virtual bool canOpen(const VlObjects::SoString& name) const;
    // As messagePending, but waits up to milliseconds for the first block.
    virtual bool waitForMessage(long milliseconds) const = 0;

    const VlObjects::SoString& getName() const { return mName; }
    const VlObjects::SoString& getPortNamePrefix() const { return mPortNamePrefix; }

protected:
    // Takes one arrived block into the buffer (block is left empty), zero bytes turned into
    // line feeds; false, with the block dropped, when the buffer cannot grow.
    [[nodiscard]] bool appendBlock(std::string& block);
    // Swaps a buffer of text already taken into buffer, so that its room serves the next
    // block that arrives.
    void reuseBuffer(std::string& buffer);

private:
    // Keeps the taken blocks' room for the port; the receive buffer is left empty.
    void spareTakenBlocks();

    // The received text, block by block: it is copied only once, when it is taken.
    std::vector<std::string> mReceiveBuffer;
    std::vector<std::string> mSpareBuffers;
    VlObjects::SoString mName;
    VlObjects::SoString mPortNamePrefix;
};
