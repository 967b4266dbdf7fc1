/*
 * Holds a message's fields and the singly linked list of custom headers it owns, and leaves
 * conversion to and from wire text to MessageWireFormat. Lookups walk the list from the front,
 * where new headers go; a bulk set first builds a hash map over the list. Setting or removing
 * headers and resetting take the message's lock. Copying, looking up and counting do not, so they
 * need a message that no other thread is changing.
 */
#include "TressilTalkMessage.h"

#include "ObjectLock.h"
#include "TressilTalkClock.h"
#include "TressilTalkConstants.h"
#include "TressilTalkHeader.h"
#include "TressilTalkMessageGlobals.h"
#include "TressilTalkMessageWire.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace VlObjects {

using namespace TressilTalkData;

namespace {

const char* const kOwnTypes[] = {kTypeVorlang, kTypeDebug, kTypeReceive, kTypeReceived, kTypeResult, kTypeError,
    kTypeIdle, kTypeTimeout, kTypeLog, kTypeIgnore, kTypeProcessed, kTypeLaunched};

bool isEmptyName(const char* name)
{
    return name == nullptr || *name == '\0';
}

}  // namespace

// The serial number starts at 0, but the three serials that refer to other messages start at the
// "none" value, since 0 would read as a reference to a message.
TressilTalk::Message::Message()
    : mTimeout(0)
    , mType(kTypeVorlang)
    , mTimestamp(TressilTalkUtils::getTimeSeconds())
    , mContentLength(0)
    , mSerialNumber(0)
    , mReceivedSerial(TR_INVALID_MESSAGE_NUMBER)
    , mResultSerial(TR_INVALID_MESSAGE_NUMBER)
    , mErrorSerial(TR_INVALID_MESSAGE_NUMBER)
    , mVersion(kCurrentVersion)
    , mHeaders(nullptr)
{
}

TressilTalk::Message::Message(const Message& other) : Message(other, kWithBody) {}

// The content length is copied as it stands, so a copy without the body still carries the length
// recorded in other. The list must start out null because the first link made takes it as its end.
TressilTalk::Message::Message(const Message& other, BodyCopy body)
    : SoLockable(other)
    , mTarget(other.mTarget)
    , mSender(other.mSender)
    , mTimeout(other.mTimeout)
    , mType(other.mType)
    , mResponseRequest(other.mResponseRequest)
    , mTimestamp(other.mTimestamp)
    , mContentLength(other.mContentLength)
    , mSerialNumber(other.mSerialNumber)
    , mReceivedSerial(other.mReceivedSerial)
    , mResultSerial(other.mResultSerial)
    , mErrorSerial(other.mErrorSerial)
    , mBody(body == kWithBody ? other.mBody : SoString())
    , mVersion(other.mVersion)
    , mDigestState(other.mDigestState)
    , mHeaders(nullptr)
{
    // The names of other are distinct already: each goes to the front without a search.
    for (const Header* header = other.mHeaders; header != nullptr; header = header->mNext)
        mHeaders = new Header(
            header->mName.text(), header->mName.length(), header->mValue.text(), header->mValue.length(), mHeaders);
    // An empty type in other is not carried over: the copy gets the default type instead.
    if (mType.length() == 0)
        mType.assign(kTypeVorlang);
}

TressilTalk::Message::~Message()
{
    deleteHeaders();
}

// Takes no lock itself; reset calls it with the lock held. The list is left null, so new headers
// can be added afterwards.
void TressilTalk::Message::deleteHeaders()
{
    while (mHeaders != nullptr) {
        // Read before the delete, since the link is gone after it.
        Header* next = mHeaders->mNext;
        delete mHeaders;
        mHeaders = next;
    }
}

void TressilTalk::Message::reset()
{
    // Held for the whole reset, so another thread that takes the lock never meets a half-cleared
    // message.
    ObjectLock lock(this);
    deleteHeaders();
    mTarget.assign("");
    mSender.assign("");
    mTimeout = 0;
    mType.assign(kTypeVorlang);
    mResponseRequest.assign("");
    mTimestamp = TressilTalkUtils::getTimeSeconds();
    mContentLength = 0;
    mSerialNumber = 0;
    mReceivedSerial = TR_INVALID_MESSAGE_NUMBER;
    mResultSerial = TR_INVALID_MESSAGE_NUMBER;
    mErrorSerial = TR_INVALID_MESSAGE_NUMBER;
    mBody.assign("");
    mVersion.assign(kCurrentVersion);
    mDigestState.assign("");
}

void TressilTalk::Message::setHeader(const char* name, const char* value)
{
    if (isEmptyName(name))
        return;
    ObjectLock lock(this);
    for (Header* header = mHeaders; header != nullptr; header = header->mNext) {
        // Overwriting in place keeps the header's position in the list.
        if (header->mName.compare(name) == 0) {
            header->mValue.assign(value);
            return;
        }
    }
    mHeaders = new Header(name, value, mHeaders);
}

void TressilTalk::Message::setHeader(const char* name, long nameLength, const char* value, long valueLength)
{
    // Refusing lengths of zero or less also keeps the casts to size_t below from turning a
    // negative count into a huge one.
    if (name == nullptr || nameLength <= 0)
        return;
    ObjectLock lock(this);
    for (Header* header = mHeaders; header != nullptr; header = header->mNext) {
        // The lengths are compared first, so memcmp stays within both names and "Type" does not
        // match "Type2". Names holding zero bytes are compared in full.
        if (header->mName.length() == nameLength
            && std::memcmp(header->mName.text(), name, static_cast<std::size_t>(nameLength)) == 0) {
            header->mValue.assign(value, valueLength);
            return;
        }
    }
    mHeaders = new Header(name, nameLength, value, valueLength, mHeaders);
}

void TressilTalk::Message::setHeaders(const HeaderText* headers, long count)
{
    if (count <= 0)
        return;
    ObjectLock lock(this);
    // The keys are views into the names of the list's headers, so no header may be deleted or
    // renamed while the map is in use.
    std::unordered_map<std::string_view, Header*> byName;
    byName.reserve(static_cast<std::size_t>(count));
    // emplace keeps the first entry for a key, so if a name occurs twice the header nearer the
    // front gets the new value, as in setHeader.
    for (Header* header = mHeaders; header != nullptr; header = header->mNext)
        byName.emplace(
            std::string_view(header->mName.text(), static_cast<std::size_t>(header->mName.length())), header);
    for (long i = 0; i < count; ++i) {
        const HeaderText& text = headers[i];
        if (text.name == nullptr || text.nameLength <= 0)
            continue;
        const std::string_view name(text.name, static_cast<std::size_t>(text.nameLength));
        const auto found = byName.find(name);
        // New headers enter the map too, so a repeated name within one call finds the earlier one:
        // A=1, B=2, A=3 set on an empty list leaves B=2, A=3.
        if (found != byName.end()) {
            found->second->mValue.assign(text.value, text.valueLength);
            continue;
        }
        mHeaders = new Header(text.name, text.nameLength, text.value, text.valueLength, mHeaders);
        // The key points into the header's own name, which lives as long as the map.
        byName.emplace(std::string_view(mHeaders->mName.text(), static_cast<std::size_t>(text.nameLength)), mHeaders);
    }
}

void TressilTalk::Message::setHeader(const char* name, long value)
{
    // A 64-bit number takes at most 20 characters with its sign, so 32 bytes leave room for the
    // terminating zero.
    char digits[32];
    std::snprintf(digits, sizeof digits, "%ld", value);
    setHeader(name, digits);
}

void TressilTalk::Message::setHeader(const char* name, unsigned long value)
{
    char digits[32];
    std::snprintf(digits, sizeof digits, "%lu", value);
    setHeader(name, digits);
}

void TressilTalk::Message::removeHeader(const char* name)
{
    if (isEmptyName(name))
        return;
    ObjectLock lock(this);
    // link points at the pointer that leads to the current header, be it mHeaders or a
    // predecessor's mNext, so removing the first header needs no special case.
    for (Header** link = &mHeaders; *link != nullptr; link = &(*link)->mNext) {
        if ((*link)->mName.compare(name) == 0) {
            Header* found = *link;
            *link = found->mNext;
            // Deleted only after it is unlinked, so the list never leads to freed memory; the
            // search ends with the first match.
            delete found;
            return;
        }
    }
}

SoString TressilTalk::Message::getUserHeaderValue(const char* name) const
{
    if (!isEmptyName(name))
        for (const Header* header = mHeaders; header != nullptr; header = header->mNext)
            if (header->mName.compare(name) == 0)
                return header->mValue;
    return SoString();
}

// Counts by walking the list at each call, so its cost grows with the number of headers.
long TressilTalk::Message::headerCount() const
{
    long count = 0;
    for (const Header* header = mHeaders; header != nullptr; header = header->mNext)
        ++count;
    return count;
}

bool TressilTalk::Message::isUserType(const SoString& type)
{
    for (const char* own : kOwnTypes)
        if (type.compare(own) == 0)
            return false;
    return true;
}

bool TressilTalk::Message::isUserType() const
{
    return isUserType(mType);
}

bool TressilTalk::Message::writeToString(SoString& out) const
{
    return MessageWireFormat::write(*this, out);
}

const char* TressilTalk::Message::readFromString(const char* text)
{
    return MessageWireFormat::read(*this, text);
}

// This test and isRefused compare one field with different texts, so at most one of them is true;
// a new or reset message answers false to both.
bool TressilTalk::Message::isRejected() const
{
    return mDigestState.compare(kDigestRejected) == 0;
}

bool TressilTalk::Message::isRefused() const
{
    return mDigestState.compare(kReadRefused) == 0;
}

// This switch and the digest creation switch below live in MessageGlobals, not in a message, so
// setting one affects the whole process.
bool TressilTalk::Message::getAuthentication()
{
    return MessageGlobals::get()->getAuthentication();
}

void TressilTalk::Message::setAuthentication(bool on)
{
    MessageGlobals::get()->setAuthentication(on);
}

bool TressilTalk::Message::getCreateDigest()
{
    return MessageGlobals::get()->getCreateDigest();
}

void TressilTalk::Message::setCreateDigest(bool on)
{
    MessageGlobals::get()->setCreateDigest(on);
}

}  // namespace VlObjects
