#pragma once
#include "SoLockable.h"
#include "SoString.h"
#include "TressilTalk.h"

namespace VlObjects {

// One inter-application message: reserved fields, custom headers (newest first) and a
// body. A message is used by one thread at a time; the header list changes and a read
// from text take the message's lock.
class TressilTalk::Message : public SoLockable {
public:
    Message();
    // The copy re-adds the headers newest first, so it lists them in reverse order.
    Message(const Message& other);
    enum BodyCopy { kWithBody, kWithoutBody };
    // As the copy, but with an empty body for kWithoutBody.
    Message(const Message& other, BodyCopy body);
    Message& operator=(const Message&) = delete;
    ~Message() override;

    // A null or empty name is ignored; an existing header of that exact name gets the
    // new value, otherwise the header goes to the front of the list.
    void setHeader(const char* name, const char* value);
    void setHeader(const char* name, long value);
    void setHeader(const char* name, unsigned long value);
    void setHeader(const char* name, int value) { setHeader(name, static_cast<long>(value)); }
    // The same for a name and a value given as byte counts (no terminating zero needed).
    void setHeader(const char* name, long nameLength, const char* value, long valueLength);
    // One name and value given as byte counts.
    struct HeaderText {
        const char* name;
        long nameLength;
        const char* value;
        long valueLength;
    };
    // Sets each of count headers in order as setHeader does, in time linear in count and
    // in the headers already held.
    void setHeaders(const HeaderText* headers, long count);
    void removeHeader(const char* name);
    // The empty text when there is no header of that exact name.
    SoString getUserHeaderValue(const char* name) const;
    const Header* firstHeader() const { return mHeaders; }
    long headerCount() const;

    SoString getVersion() const { return mVersion; }
    // False for the system's own types, true for every other (the empty type included).
    bool isUserType() const;
    static bool isUserType(const SoString& type);

    // Appends the wire text of the message; false, with out unchanged, for a message
    // that cannot be written.
    bool writeToString(SoString& out) const;
    // Reads the message that starts at text into this one and answers the first byte
    // after it: the start of the next message, or the terminating zero byte.
    const char* readFromString(const char* text);
    bool isRejected() const;
    // True when the last read refused the text whole: it held more custom headers than
    // TressilTalkData::kMaxHeaderCount. Such a message keeps its reserved fields only.
    bool isRefused() const;

    // Replaces out with the message as text for a log, headed by label; true.
    bool logToString(const char* label, SoString& out, bool withBody) const;
    // Appends the message's diagnostics lines under root.
    void appendDiagnostics(SoString& out, const SoString& root) const;

    // The process-wide digest switches.
    static bool getAuthentication();
    static void setAuthentication(bool on);
    static bool getCreateDigest();
    static void setCreateDigest(bool on);

    SoString mTarget;
    SoString mSender;
    // Life time in seconds from the timestamp; 0 means none.
    long mTimeout;
    SoString mType;
    SoString mResponseRequest;
    // Seconds since 1970 (UTC).
    long mTimestamp;
    unsigned long mContentLength;
    unsigned long mSerialNumber;
    unsigned long mReceivedSerial;
    unsigned long mResultSerial;
    unsigned long mErrorSerial;
    SoString mBody;
    SoString mVersion;
    // "NODIGEST" when the last read tested no digest, empty when it accepted the
    // message, "REJECTED" when it refused it, "REFUSED" when the text held too many
    // headers to be read. A rejected message keeps its reserved fields and body only.
    SoString mDigestState;

    // Back to the state of a new message (a read into a used one starts so).
    void reset();

private:
    void deleteHeaders();

    Header* mHeaders;
};

}  // namespace VlObjects
