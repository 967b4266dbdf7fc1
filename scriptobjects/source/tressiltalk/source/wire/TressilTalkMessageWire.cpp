/*
 * Turns messages into text and back. write() checks every field, builds the header block in one
 * string, signs block and body together, then appends digest line, block and body to out. read()
 * walks the block twice: measure() finds the body, the opening digest and the number of custom
 * headers without storing anything, and once the header limit and the digest have been judged,
 * readHeaderLines() stores the fields. Both walks split lines with nextLine() and name them with
 * fieldOf(), so they agree on what each line is. Last, a reply serial is folded into the serial
 * number and type. MessageGlobals switches signing and testing.
 */
#include "TressilTalkMessageWire.h"

#include "ObjectLock.h"
#include "TressilTalkClock.h"
#include "TressilTalkConstants.h"
#include "TressilTalkHeader.h"
#include "TressilTalkIdentity.h"
#include "TressilTalkMessageGlobals.h"
#include "TressilTalkPlatformUtils.h"
#include "TressilTalkText.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <string>
#include <vector>

namespace TressilTalkData {

using VlObjects::SoString;
using VlObjects::TressilTalk;

namespace {

const long kPrefixLength = static_cast<long>(std::strlen(kHeaderPrefix));

// Messages of this type keep their reply serial lines as they came.
const char* const kUnfoldedType = "debug";

// kCustom doubles as the answer for a name that is not in kFieldNames.
enum Field {
    kCustom,
    kVersionLine,
    kTargetLine,
    kSenderLine,
    kTypeLine,
    kResponseRequestLine,
    kTimeoutLine,
    kTimestampLine,
    kContentLengthLine,
    kSerialNumberLine,
    kReceivedLine,
    kResultLine,
    kErrorLine,
    kDigestLine,
    kMD5Line
};

struct FieldName {
    const char* name;
    std::size_t length;
    Field field;
};

FieldName field(const char* name, Field line)
{
    return {name, std::strlen(name), line};
}

// Two names lead to kVersionLine, so either spelling sets the version. TR_SENDER_ID has no entry:
// the line write() adds for it is read back as a custom header and counts towards kMaxHeaderCount.
const FieldName kFieldNames[] = {
    field(TR_TARGET, kTargetLine),
    field(TR_SENDER, kSenderLine),
    field(TR_TYPE, kTypeLine),
    field(TR_TIMESTAMP, kTimestampLine),
    field(TR_SERIAL_NUMBER, kSerialNumberLine),
    field(TR_CONTENT_LENGTH, kContentLengthLine),
    field(TR_VERSION, kVersionLine),
    field(TR_MD5, kMD5Line),
    field(TR_TIMEOUT, kTimeoutLine),
    field(TR_RESPONSE_REQUEST, kResponseRequestLine),
    field(TR_RECEIVED, kReceivedLine),
    field(TR_RESULT, kResultLine),
    field(TR_ERROR, kErrorLine),
    field(kOldVersionName, kVersionLine),
    field(TR_DIGEST, kDigestLine),
};

// The key points into the text being read and has no zero byte after it, hence the length. The
// match is exact, upper and lower case included.
Field fieldOf(const char* key, std::size_t length)
{
    for (const FieldName& entry : kFieldNames)
        if (entry.length == length && std::memcmp(entry.name, key, length) == 0)
            return entry.field;
    return kCustom;
}

// Searches by length, not up to a terminator, so it can also look for a zero byte.
bool holds(const SoString& text, int byte)
{
    return std::memchr(text.text(), byte, static_cast<std::size_t>(text.length())) != nullptr;
}

// A line feed would end the header line early, and a zero byte would end the whole text for
// read().
bool isSingleLine(const SoString& text)
{
    return !holds(text, '\n') && !holds(text, '\0');
}

// The reader splits at the first colon, so a name "a:b" with value "c" would come back as "a" with
// "b:c". A colon in the value does no harm.
bool isWritableHeader(const TressilTalk::Header& header)
{
    return header.mName.length() > 0 && isSingleLine(header.mName) && !holds(header.mName, ':')
        && isSingleLine(header.mValue);
}

struct Name {
    const char* text;
    std::size_t length;
};

Name name(const char* text)
{
    return {text, std::strlen(text)};
}

// Custom header names that a reader would take for a protocol line.
const Name kEscapedNames[] = {
    name(TR_SENDER),
    name(TR_SENDER_ID),
    name(TR_TARGET),
    name(TR_TIMEOUT),
    name(TR_TYPE),
    name(TR_RESPONSE_REQUEST),
    name(TR_TIMESTAMP),
    name(TR_CONTENT_LENGTH),
    name(TR_SERIAL_NUMBER),
    name(TR_RECEIVED),
    name(TR_RESULT),
    name(TR_ERROR),
    name(TR_ERROR_CODE),
    name(TR_VERSION),
    name(kOldVersionName),
    name(TR_MD5),
    name(TR_DIGEST),
};

// Decides whether write() puts kHeaderPrefix before a custom name. Reserved names must match in
// full; one that merely begins like a reserved name goes out as it is.
bool needsPrefix(const SoString& name)
{
    const std::size_t length = static_cast<std::size_t>(name.length());
    // A name that starts with the prefix gets one more, so that the reader's stripping
    // gives it back unchanged.
    if (length >= static_cast<std::size_t>(kPrefixLength)
        && std::memcmp(name.text(), kHeaderPrefix, kPrefixLength) == 0)
        return true;
    for (const Name& reserved : kEscapedNames)
        if (reserved.length == length && std::memcmp(reserved.text, name.text(), length) == 0)
            return true;
    return false;
}

// The sender id of this process, made once per thread and again after a fork.
std::atomic<unsigned long> sForkGeneration(1);

void countFork()
{
    sForkGeneration.fetch_add(1);
}

// The counter starts at 1 and each thread's copy at 0, so a thread's first call fetches the id.
// After a fork the child's counter reads one more than the cached copy, and the id is fetched
// anew. The reference belongs to the calling thread.
const SoString& senderId()
{
    static std::once_flag sForkHandler;
    // Registered once, because each registration would add another handler. As the third argument,
    // countFork runs in the child only.
    std::call_once(sForkHandler, [] { pthread_atfork(nullptr, nullptr, countFork); });
    thread_local unsigned long tGeneration = 0;
    thread_local SoString tSenderId;
    const unsigned long generation = sForkGeneration.load();
    if (tGeneration != generation) {
        tSenderId = TressilTalkUtils::getSenderID();
        tGeneration = generation;
    }
    return tSenderId;
}

// Runs before write() appends anything, which is what leaves out unchanged on failure. Line feeds
// are allowed in the body, since the content length and not a line end tells where it stops.
bool isWritable(const TressilTalk::Message& message)
{
    if (message.mTarget.length() == 0 || message.mSender.length() == 0)
        return false;
    if (!isSingleLine(message.mTarget) || !isSingleLine(message.mSender) || !isSingleLine(message.mType)
        || !isSingleLine(message.mResponseRequest) || !isSingleLine(message.mVersion) || holds(message.mBody, '\0'))
        return false;
    for (const TressilTalk::Header* header = message.firstHeader(); header != nullptr; header = header->mNext)
        if (!isWritableHeader(*header))
            return false;
    return true;
}

void appendText(std::string& out, const SoString& text)
{
    out.append(text.text(), static_cast<std::size_t>(text.length()));
}

// Fills the buffer from its end, lowest digit first: 305 stores 5, then 0, then 3. The loop body
// runs at least once, so 0 gives "0", and 24 bytes hold the 20 digits of a 64-bit number.
void appendNumber(std::string& out, unsigned long value)
{
    char digits[24];
    char* end = digits + sizeof digits;
    char* p = end;
    do {
        *--p = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    out.append(p, static_cast<std::size_t>(end - p));
}

void appendLine(std::string& out, const char* name, const SoString& value)
{
    out.append(name);
    out.push_back(':');
    appendText(out, value);
    out.push_back('\n');
}

void appendNumberLine(std::string& out, const char* name, unsigned long value)
{
    out.append(name);
    out.push_back(':');
    appendNumber(out, value);
    out.push_back('\n');
}

// Only a size to reserve; a longer text still works and merely reallocates. The 256 bytes allow
// for the fixed names and numbers, the 2 for a header's colon and line feed.
std::size_t estimatedLength(const TressilTalk::Message& message)
{
    std::size_t length = 256
        + static_cast<std::size_t>(message.mVersion.length() + message.mTarget.length() + message.mSender.length()
            + message.mType.length() + message.mResponseRequest.length() + message.mBody.length());
    for (const TressilTalk::Header* header = message.firstHeader(); header != nullptr; header = header->mNext)
        length += static_cast<std::size_t>(header->mName.length() + header->mValue.length()) + kPrefixLength + 2;
    return length;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

// Leading blanks skipped, then the digits up to the first other byte; 0 without digits.
// Numbers beyond the range stop at its top instead of wrapping.
unsigned long parseUnsigned(const char* p, const char* end)
{
    while (p < end && isBlank(*p))
        ++p;
    unsigned long value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        const unsigned long digit = static_cast<unsigned long>(*p - '0');
        // The test comes before the multiplication, which could wrap. With 64 bits,
        // 1844674407370955161 followed by 5 gives exactly ULONG_MAX; followed by 6 the limit is
        // 1844674407370955160, so the value is set to ULONG_MAX, and further digits leave it
        // there.
        value = value > (ULONG_MAX - digit) / 10 ? ULONG_MAX : value * 10 + digit;
    }
    return value;
}

// Takes as long whatever the texts hold, so that a mismatch cannot be timed byte by byte.
bool sameDigest(const char* expected, std::size_t expectedLength, const SoString& computed)
{
    // An empty computed digest matches nothing, not even an empty expected one. Equal lengths also
    // keep the loop below inside both texts.
    if (computed.length() == 0 || static_cast<std::size_t>(computed.length()) != expectedLength)
        return false;
    unsigned char difference = 0;
    // Each XOR is zero only for equal bytes, and OR gathers the differences without leaving the
    // loop early.
    for (std::size_t i = 0; i < expectedLength; ++i)
        difference |= static_cast<unsigned char>(expected[i] ^ computed.text()[i]);
    return difference == 0;
}

// Makes a reply carry the serial it answers: with replySerial 12, mSerialNumber becomes 12 and the
// reply field is cleared. The type becomes kind, followed by the old type if isUserType() accepts
// that, so kind "Result" and user type "Ping" give "ResultPing".
void foldReply(TressilTalk::Message& message, unsigned long& replySerial, const char* kind)
{
    if (replySerial == TR_INVALID_MESSAGE_NUMBER)
        return;
    message.mSerialNumber = replySerial;
    replySerial = TR_INVALID_MESSAGE_NUMBER;
    if (sameText(message.mType, kind))
        return;
    SoString type(kind);
    if (TressilTalk::Message::isUserType(message.mType))
        type << message.mType;
    message.mType = type;
}

// The digest line that opens a text, and where the bytes it signs start.
struct DigestLine {
    const char* expected = nullptr;
    std::size_t length = 0;
    // Null as long as no digest line opens the text; digestHolds() relies on that.
    const char* signedStart = nullptr;
};

// The pointers lead into the text being read, so a line is usable only while that text lives, and
// neither part is zero-terminated.
struct HeaderLine {
    const char* key;
    std::size_t keyLength;
    const char* value;
    std::size_t valueLength;
};

// Takes the header line at p and moves p past it; false at the end of the block, with p
// past its empty line or at the end of the text.
bool nextLine(const char*& p, HeaderLine& line)
{
    // For "a:1\n\nxy" the first call yields key "a" and value "1" and leaves p at the empty line;
    // the second steps over that line feed and answers false with p at "xy", the body.
    if (*p == '\0')
        return false;
    if (*p == '\n') {
        ++p;
        return false;
    }
    // A line without a colon runs on into the next one.
    const char* colon = std::strchr(p, ':');
    // No colon in all the rest: the remainder is skipped and p ends at the zero byte, so the body
    // comes out empty.
    if (colon == nullptr) {
        p += std::strlen(p);
        return false;
    }
    line.key = p;
    line.keyLength = static_cast<std::size_t>(colon - p);
    line.value = colon + 1;
    // The value begins right after the colon, leading blanks included; parseUnsigned() skips them
    // for numbers.
    line.valueLength = std::strcspn(line.value, "\n");
    const char* valueEnd = line.value + line.valueLength;
    // The last line may end at the zero byte instead of a line feed, and p must not step over
    // that.
    p = *valueEnd == '\n' ? valueEnd + 1 : valueEnd;
    return true;
}

// What a first walk over the header block finds, before anything is stored.
struct Extent {
    DigestLine digest;
    const char* body = nullptr;
    const char* end = nullptr;
    long customLines = 0;
};

// Counts and locates only, so the message is untouched while the text is still unjudged. If the
// content length is given twice, the last one counts, as in storeField().
Extent measure(const char* p)
{
    Extent extent;
    unsigned long contentLength = 0;
    bool opening = true;
    HeaderLine line;
    while (nextLine(p, line)) {
        const Field field = fieldOf(line.key, line.keyLength);
        // Only a digest line that opens the text counts; what it signs starts after it.
        if (field == kMD5Line && opening) {
            // nextLine() has already moved p past this line, so p is where the signed bytes begin.
            extent.digest.expected = line.value;
            extent.digest.length = line.valueLength;
            extent.digest.signedStart = p;
        }
        opening = false;
        if (field == kContentLengthLine)
            contentLength = parseUnsigned(line.value, line.value + line.valueLength);
        else if (field == kCustom)
            ++extent.customLines;
    }
    extent.body = p;
    // The body is what follows the block, never more than the text holds.
    extent.end = p + strnlen(p, static_cast<std::size_t>(contentLength));
    return extent;
}

// A missing or empty digest fails. The span tested runs from after the digest line to the end of
// the body, the same bytes in the same order that write() signs.
bool digestHolds(const DigestLine& digest, const char* end)
{
    if (digest.signedStart == nullptr || digest.length == 0)
        return false;
    const SoString computed = TressilTalkUtils::getMD5(digest.signedStart, static_cast<long>(end - digest.signedStart));
    return sameDigest(digest.expected, digest.length, computed);
}

// Stores one reserved line's value in its field; answers false for a custom header.
bool storeField(TressilTalk::Message& message, Field line, const char* value, std::size_t valueLength, bool& strip)
{
    const char* const valueEnd = value + valueLength;
    const long length = static_cast<long>(valueLength);
    switch (line) {
    case kCustom:
        return false;
    // Known names with nothing to store here; answering true keeps them from becoming custom
    // headers.
    case kMD5Line:
    case kDigestLine:
        break;
    case kVersionLine:
        // The version decides about prefixes only for the lines after it, which is why write()
        // must put it ahead of the custom headers.
        message.mVersion.assign(value, length);
        if (MessageWireFormat::isLegacyVersion(value, length))
            strip = false;
        break;
    case kTargetLine:
        message.mTarget.assign(value, length);
        break;
    case kSenderLine:
        message.mSender.assign(value, length);
        break;
    case kTypeLine:
        message.mType.assign(value, length);
        break;
    case kResponseRequestLine:
        message.mResponseRequest.assign(value, length);
        break;
    case kTimeoutLine:
        message.mTimeout = static_cast<long>(parseUnsigned(value, valueEnd));
        break;
    case kTimestampLine:
        message.mTimestamp = static_cast<long>(parseUnsigned(value, valueEnd));
        break;
    case kContentLengthLine:
        // Keeps the number as stated, even if the text held fewer bytes; the body's own length is
        // the real one.
        message.mContentLength = parseUnsigned(value, valueEnd);
        break;
    case kSerialNumberLine:
        message.mSerialNumber = parseUnsigned(value, valueEnd);
        break;
    case kReceivedLine:
        message.mReceivedSerial = parseUnsigned(value, valueEnd);
        break;
    case kResultLine:
        message.mResultSerial = parseUnsigned(value, valueEnd);
        break;
    case kErrorLine:
        message.mErrorSerial = parseUnsigned(value, valueEnd);
        break;
    }
    return true;
}

// Stores the block's reserved fields and, when withHeaders is set, its custom headers,
// all set at once so that repeated names are found without a search of the list.
void readHeaderLines(TressilTalk::Message& message, const char* p, const Extent& extent, bool withHeaders)
{
    std::vector<TressilTalk::Message::HeaderText> headers;
    // The count from the first walk makes one allocation enough.
    if (withHeaders)
        headers.reserve(static_cast<std::size_t>(extent.customLines));
    bool strip = true;
    HeaderLine line;
    while (nextLine(p, line)) {
        // storeField() must stay the left operand: reserved fields are stored even when custom
        // headers are not wanted.
        if (storeField(message, fieldOf(line.key, line.keyLength), line.value, line.valueLength, strip) || !withHeaders)
            continue;
        // After a legacy version line the prefix stays part of the name.
        const char* key = line.key;
        std::size_t keyLength = line.keyLength;
        // Takes off one prefix only, undoing the one write() added; a name that had the prefix to
        // begin with keeps its own.
        if (strip && keyLength >= static_cast<std::size_t>(kPrefixLength)
            && std::memcmp(key, kHeaderPrefix, kPrefixLength) == 0) {
            key += kPrefixLength;
            keyLength -= kPrefixLength;
        }
        // Only pointers into the text are collected, so it must stay in place until setHeaders()
        // below has run.
        headers.push_back({key, static_cast<long>(keyLength), line.value, static_cast<long>(line.valueLength)});
    }
    message.setHeaders(headers.data(), static_cast<long>(headers.size()));
}

}  // namespace

bool MessageWireFormat::isLegacyVersion(const char* version, long length)
{
    const auto is = [version, length](const char* legacy) {
        return static_cast<std::size_t>(length) == std::strlen(legacy)
            && std::memcmp(version, legacy, static_cast<std::size_t>(length)) == 0;
    };
    return length == 0 || is(kOldestVersion) || is(kLegacyVersion);
}

// Takes no lock itself, so message must not change during the call: sizes, digest and copied bytes
// have to agree.
bool MessageWireFormat::write(const TressilTalk::Message& message, SoString& out)
{
    if (!isWritable(message))
        return false;
    std::string text;
    // The body is left out of the reservation because it goes straight into out.
    text.reserve(estimatedLength(message) - static_cast<std::size_t>(message.mBody.length()));
    appendLine(text, TR_VERSION, message.mVersion);
    appendLine(text, TR_TARGET, message.mTarget);
    appendLine(text, TR_SENDER, message.mSender);
    appendLine(text, TR_SENDER_ID, senderId());
    if (message.mTimeout != 0)
        appendNumberLine(text, TR_TIMEOUT, static_cast<unsigned long>(message.mTimeout));
    if (message.mType.length() > 0)
        appendLine(text, TR_TYPE, message.mType);
    if (message.mResponseRequest.length() > 0)
        appendLine(text, TR_RESPONSE_REQUEST, message.mResponseRequest);
    // A reader leaves prefixes in place after a legacy version line, so adding one would change
    // the name.
    const bool escape = !isLegacyVersion(message.mVersion.text(), message.mVersion.length());
    for (const TressilTalk::Header* header = message.firstHeader(); header != nullptr; header = header->mNext) {
        if (escape && needsPrefix(header->mName))
            text.append(kHeaderPrefix);
        appendText(text, header->mName);
        text.push_back(':');
        appendText(text, header->mValue);
        text.push_back('\n');
    }
    // The time of writing goes out, not message.mTimestamp. The blank after the colon is skipped
    // by parseUnsigned() on reading.
    text.append(TR_TIMESTAMP);
    text.append(": ");
    appendNumber(text, static_cast<unsigned long>(TressilTalkUtils::getTimeSeconds()));
    text.push_back('\n');
    appendNumberLine(text, TR_SERIAL_NUMBER, message.mSerialNumber);
    if (message.mReceivedSerial != TR_INVALID_MESSAGE_NUMBER)
        appendNumberLine(text, TR_RECEIVED, message.mReceivedSerial);
    if (message.mResultSerial != TR_INVALID_MESSAGE_NUMBER)
        appendNumberLine(text, TR_RESULT, message.mResultSerial);
    if (message.mErrorSerial != TR_INVALID_MESSAGE_NUMBER)
        appendNumberLine(text, TR_ERROR, message.mErrorSerial);
    appendNumberLine(text, TR_CONTENT_LENGTH, static_cast<unsigned long>(message.mBody.length()));
    text.push_back('\n');

    // The header block and the body are signed and written as they lie: the body is
    // copied once, into out.
    if (MessageGlobals::get()->getCreateDigest()) {
        // The pieces must stand in the order they are appended below, block first, because the
        // reader computes its digest over them as one run of bytes.
        const TressilTalkUtils::DigestPiece signedText[]
            = {{text.data(), static_cast<long>(text.size())}, {message.mBody.text(), message.mBody.length()}};
        const SoString digest = TressilTalkUtils::getMD5(signedText, 2);
        // Goes into out ahead of the block and is not part of what it signs; measure() accepts it
        // only as the first line.
        out << TR_MD5 << ':' << digest << '\n';
    }
    out.append(text.data(), static_cast<long>(text.size()));
    out.append(message.mBody.text(), message.mBody.length());
    return true;
}

// Null text answers null and leaves message as it was. Otherwise the result can be passed in again
// to read the next message, until it points at the zero byte.
const char* MessageWireFormat::read(TressilTalk::Message& message, const char* text)
{
    if (text == nullptr)
        return nullptr;
    VlObjects::ObjectLock lock(message);
    message.reset();
    // Stands when the text has no version line, so it must be set after the reset and before the
    // lines are stored.
    message.mVersion.assign(kOldestVersion);
    message.mDigestState.assign(kDigestNotTested);
    // The block is measured and the digest tested before anything is stored: a refused or
    // forged text costs one walk and one digest, and keeps only what its refusal needs.
    const Extent extent = measure(text);
    // Exactly kMaxHeaderCount custom headers still pass.
    const bool refused = extent.customLines > kMaxHeaderCount;
    bool withHeaders = !refused;
    if (refused) {
        message.mDigestState.assign(kReadRefused);
    } else if (MessageGlobals::get()->getAuthentication()) {
        // An empty digest state means the test passed. With authentication off, the state stays
        // kDigestNotTested and the custom headers are kept.
        withHeaders = digestHolds(extent.digest, extent.end);
        message.mDigestState.assign(withHeaders ? "" : kDigestRejected);
    }
    // Runs for refused and rejected texts too, then storing the reserved fields alone.
    readHeaderLines(message, text, extent, withHeaders);
    // A text that fails its digest keeps its body; only one with too many headers loses it.
    if (!refused)
        message.mBody.assign(extent.body, static_cast<long>(extent.end - extent.body));
    const char* end = extent.end;
    // Line feeds between two messages are skipped, so the answer points at the next message's
    // first line.
    while (*end == '\n')
        ++end;
    // A timeout needs a starting point: with timeout 30 and timestamp 0, the sum of both would be
    // a deadline long past.
    if (message.mTimeout > 0 && message.mTimestamp == 0)
        message.mTimestamp = TressilTalkUtils::getTimeSeconds();
    // The order matters when several reply serials are set: each call overwrites the serial
    // number, so an error wins over a result, and a result over a receipt.
    if (!sameText(message.mType, kUnfoldedType)) {
        foldReply(message, message.mReceivedSerial, TR_RECEIVED);
        foldReply(message, message.mResultSerial, TR_RESULT);
        foldReply(message, message.mErrorSerial, TR_ERROR);
    }
    return end;
}

}  // namespace TressilTalkData
