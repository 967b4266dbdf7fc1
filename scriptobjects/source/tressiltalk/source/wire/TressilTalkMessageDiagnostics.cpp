// The two text renderings of a message: the log text and the diagnostics lines.
#include "TressilTalkMessage.h"

#include "ObjectLock.h"
#include "TressilTalkClock.h"
#include "TressilTalkConstants.h"
#include "TressilTalkHeader.h"
#include "TressilTalkPlatformUtils.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace VlObjects {

using namespace TressilTalkData;

namespace {

const char* const kUndefined = "undefined";

// A reply serial field holds TR_INVALID_MESSAGE_NUMBER when there is none, so both renderings ask
// here before they print one as a number.
bool isSet(unsigned long serial)
{
    return serial != TR_INVALID_MESSAGE_NUMBER;
}

// Both texts are built in a buffer that grows by doubling, then handed over at once: a
// message of many headers renders in time linear in its size.
class Text {
public:
    Text& operator<<(const SoString& text)
    {
        // Appended by length, so a zero byte inside a value does not cut the text short.
        mText.append(text.text(), static_cast<std::size_t>(text.length()));
        return *this;
    }
    // The text must be non-null and zero-terminated; logToString() replaces a null label by ""
    // before it gets here.
    Text& operator<<(const char* text)
    {
        mText.append(text);
        return *this;
    }
    Text& operator<<(char c)
    {
        mText.push_back(c);
        return *this;
    }
    Text& operator<<(unsigned long value)
    {
        mText.append(std::to_string(value));
        return *this;
    }
    // Timeouts and times are signed long. Without this overload such an argument would fit the
    // char and the unsigned long versions equally well, and the call would not compile.
    Text& operator<<(long value)
    {
        mText.append(std::to_string(value));
        return *this;
    }
    // Good only until the next append, which may move the buffer.
    const char* data() const { return mText.data(); }
    long length() const { return static_cast<long>(mText.size()); }

private:
    std::string mText;
};

void logLine(Text& out, const char* name, const SoString& value)
{
    out << name << ": " << value << '\n';
}

void logLine(Text& out, const char* name, unsigned long value)
{
    out << name << ": " << value << '\n';
}

// One diagnostics line: path ";" flag ";" label ";" value, closed by ";" unless open.
class DiagnosticsLines {
public:
    // Extends its own copy of root, so root "/tr" and serial 7 put "/tr/msg7" in front of each
    // line. Only a reference to out is kept, so out must outlive this object.
    DiagnosticsLines(Text& out, const SoString& root, unsigned long serial) : mOut(out), mRoot(root)
    {
        mRoot << "/msg" << serial;
    }

    void node(const char* path, const char* label, const SoString& value) { line(path, '1', label, value, true); }
    void leaf(const char* path, const char* label, const SoString& value, bool closed = true)
    {
        line(path, '0', label, value, closed);
    }
    void leaf(const char* path, const char* label, unsigned long value)
    {
        SoString text;
        text << value;
        leaf(path, label, text);
    }

private:
    // With mRoot "/tr/msg7", path "/body", label "Body" and value "(empty)", a closed leaf reads
    // "/tr/msg7/body;0;Body;(empty);".
    void line(const char* path, char flag, const char* label, const SoString& value, bool closed)
    {
        mOut << mRoot << path << ';' << flag << ';' << label << ';' << value;
        if (closed)
            mOut << ';';
        mOut << '\n';
    }

    Text& mOut;
    SoString mRoot;
};

SoString timeOf(long seconds)
{
    // getTimeString() takes an address; the by-value parameter provides one even for a sum such as
    // mTimestamp + mTimeout.
    return TressilTalkUtils::getTimeString(&seconds);
}

SoString orUndefined(const SoString& value)
{
    return value.length() > 0 ? value : SoString(kUndefined);
}

SoString serialOrUndefined(unsigned long serial)
{
    SoString text;
    if (isSet(serial))
        text << serial;
    else
        text << kUndefined;
    return text;
}

}  // namespace

bool TressilTalk::Message::logToString(const char* label, SoString& text, bool withBody) const
{
    // Held to the end, so that a change made under the same lock cannot fall between two lines.
    ObjectLock lock(this);
    Text out;
    out << "TR " << (label != nullptr ? label : "") << "------------------\n";
    logLine(out, TR_TARGET, mTarget);
    logLine(out, TR_SENDER, mSender);
    if (mType.length() > 0)
        logLine(out, TR_TYPE, mType);
    if (mResponseRequest.length() > 0)
        logLine(out, TR_RESPONSE_REQUEST, mResponseRequest);
    // mTimeout counts seconds from mTimestamp, 0 meaning none: timestamp 1000 and timeout 30 print
    // the deadline 1030, to be compared with the Now line below.
    if (mTimeout != 0) {
        out << TR_TIMEOUT << ": " << mTimeout << '\n';
        out << "Deadline: " << (mTimestamp + mTimeout) << '\n';
    }
    out << "Now: " << TressilTalkUtils::getTimeSeconds() << '\n';
    out << TR_SERIAL_NUMBER << ':' << mSerialNumber << '\n';
    out << "Version:" << mVersion << '\n';
    if (isSet(mReceivedSerial))
        logLine(out, TR_RECEIVED, mReceivedSerial);
    if (isSet(mResultSerial))
        logLine(out, TR_RESULT, mResultSerial);
    if (isSet(mErrorSerial))
        logLine(out, TR_ERROR, mErrorSerial);
    // Taken from the body itself, not from mContentLength, which holds the number a read text
    // stated.
    logLine(out, TR_CONTENT_LENGTH, static_cast<unsigned long>(mBody.length()));
    if (mHeaders != nullptr) {
        out << "Custom Headers:\n";
        for (const Header* header = mHeaders; header != nullptr; header = header->mNext)
            out << "   " << header->mName << ": " << header->mValue << '\n';
    }
    out << '\n';
    if (withBody)
        out << mBody << '\n';
    else
        out << "<<BODY OMITTED>>\n";
    // Replaces what text held, whereas appendDiagnostics() adds to it.
    text.assign(out.data(), out.length());
    return true;
}

void TressilTalk::Message::appendDiagnostics(SoString& text, const SoString& root) const
{
    ObjectLock lock(this);
    Text out;
    DiagnosticsLines lines(out, root, mSerialNumber);

    char serial[32];
    // Pads to eight digits, 42 giving 00000042; a longer serial keeps all its digits, and 32 bytes
    // have room for the 20 of a 64-bit number.
    std::snprintf(serial, sizeof serial, "%08lu", mSerialNumber);
    SoString label("msg[");
    label << timeOf(mTimestamp) << ']';
    // The empty path makes this the parent line of the message, with the paths below hanging under
    // it.
    lines.node("", label.text(), SoString(serial));

    lines.leaf("/version", TR_VERSION, mVersion);
    lines.leaf("/target", TR_TARGET, mTarget);
    lines.leaf("/sender", TR_SENDER, mSender);
    lines.leaf("/senderid", TR_SENDER_ID, TressilTalkUtils::getSenderID());
    // Shown as the moment of expiry, not as a number of seconds.
    lines.leaf("/timeout", TR_TIMEOUT, mTimeout != 0 ? timeOf(mTimestamp + mTimeout) : SoString(kUndefined));
    lines.leaf("/type", TR_TYPE, orUndefined(mType));
    if (mResponseRequest.length() > 0)
        lines.leaf("/request", TR_RESPONSE_REQUEST, mResponseRequest, false);
    else
        lines.leaf("/request", TR_RESPONSE_REQUEST, SoString(kUndefined));

    if (mHeaders != nullptr) {
        lines.node("/headers", "Headers", SoString());
        for (const Header* header = mHeaders; header != nullptr; header = header->mNext) {
            SoString path("/headers/");
            path << header->mName;
            lines.leaf(path.text(), header->mName.text(), header->mValue);
        }
    } else {
        // Same path as the node above, so that "/headers" appears in either case.
        lines.leaf("/headers", "Headers", SoString("(no headers)"));
    }

    lines.leaf("/timestamp", TR_TIMESTAMP, mTimestamp != 0 ? timeOf(mTimestamp) : SoString(kUndefined));
    lines.leaf("/serialnumber", TR_SERIAL_NUMBER, mSerialNumber);
    lines.leaf("/received", TR_RECEIVED, serialOrUndefined(mReceivedSerial));
    lines.leaf("/result", TR_RESULT, serialOrUndefined(mResultSerial));
    lines.leaf("/error", TR_ERROR, serialOrUndefined(mErrorSerial));

    if (mBody.length() > 0) {
        SoString size;
        size << mBody.length() << " bytes";
        lines.node("/body", "Body", size);
        const char* lineFeed
            = static_cast<const char*>(std::memchr(mBody.text(), '\n', static_cast<std::size_t>(mBody.length())));
        // Only the first line is shown: a body "ab\ncd" has its line feed at offset 2 and gives
        // "ab", while the size above says 5 bytes. Without a line feed the whole body is taken.
        const long firstLine = lineFeed != nullptr ? lineFeed - mBody.text() : mBody.length();
        lines.leaf("/body/text", "Text", SoString(mBody.text(), firstLine), false);
    } else {
        lines.leaf("/body", "Body", SoString("(empty)"));
    }
    text.append(out.data(), out.length());
}

}  // namespace VlObjects
