// Reads arbitrary bytes as a text of messages. Every read must make progress and stay
// inside the text; every message read that can be written again must read back with
// the same fields and an accepted digest.
#include "TressilTalkHeader.h"
#include "TressilTalkMessage.h"
#include "TressilTalkMessageWire.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using Message = VlObjects::TressilTalk::Message;

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

std::string str(const VlObjects::SoString& text)
{
    return std::string(text.text(), static_cast<std::size_t>(text.length()));
}

std::map<std::string, std::string> headersOf(const Message& message)
{
    std::map<std::string, std::string> headers;
    for (const VlObjects::TressilTalk::Header* h = message.firstHeader(); h != nullptr; h = h->mNext)
        headers.emplace(str(h->mName), str(h->mValue));
    return headers;
}

void checkRoundTrip(const Message& read)
{
    // Under the legacy versions custom headers are written unescaped and may stand for
    // reserved fields, as older peers expect.
    if (TressilTalkData::MessageWireFormat::isLegacyVersion(read.mVersion.text(), read.mVersion.length()))
        return;
    VlObjects::SoString text;
    if (!read.writeToString(text))
        return;
    Message again;
    const char* end = again.readFromString(text.text());
    check(end == text.text() + text.length(), "a written message reads to its end");
    check(str(again.mDigestState).empty(), "a written message passes its digest test");
    check(str(again.mTarget) == str(read.mTarget), "target");
    check(str(again.mSender) == str(read.mSender), "sender");
    check(again.mTimeout == read.mTimeout, "timeout");
    check(str(again.mType) == (read.mType.length() == 0 ? std::string("Vorlang") : str(read.mType)), "type");
    check(str(again.mResponseRequest) == str(read.mResponseRequest), "response request");
    check(str(again.mVersion) == str(read.mVersion), "version");
    check(str(again.mBody) == str(read.mBody), "body");
    check(again.mContentLength == static_cast<unsigned long>(read.mBody.length()), "content length");
    check(again.mSerialNumber == read.mSerialNumber, "serial number");
    check(again.mReceivedSerial == read.mReceivedSerial, "received serial");
    check(again.mResultSerial == read.mResultSerial, "result serial");
    check(again.mErrorSerial == read.mErrorSerial, "error serial");
    std::map<std::string, std::string> before = headersOf(read);
    std::map<std::string, std::string> after = headersOf(again);
    // The writer adds its own Sender-ID line; a custom one read before replaces it.
    if (before.count("Sender-ID") == 0)
        after.erase("Sender-ID");
    check(before == after, "custom headers");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Message::setAuthentication(true);
    Message::setCreateDigest(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Exactly the input and a terminating zero byte, so that any read past it is caught.
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    const char* end = text.data() + std::strlen(text.data());
    const char* p = text.data();
    Message reused;
    while (*p != '\0') {
        // Untested first, so that the custom headers of an unsigned text are read too.
        Message::setAuthentication(false);
        Message fresh;
        const char* next = fresh.readFromString(p);
        check(next > p && next <= end, "a read makes progress and stays inside the text");
        const char* again = reused.readFromString(p);
        check(again == next, "a used message reads like a fresh one");
        check(str(reused.mTarget) == str(fresh.mTarget) && str(reused.mType) == str(fresh.mType)
                && headersOf(reused) == headersOf(fresh) && str(reused.mBody) == str(fresh.mBody)
                && str(reused.mDigestState) == str(fresh.mDigestState),
            "a used message reads like a fresh one");
        Message::setAuthentication(true);
        Message tested;
        check(tested.readFromString(p) == next, "the digest test does not move the end");
        check(str(tested.mSender) == str(fresh.mSender) && tested.mSerialNumber == fresh.mSerialNumber
                && str(tested.mBody) == str(fresh.mBody),
            "a tested message keeps the fields its refusal needs");
        check(tested.isRejected() ? tested.headerCount() == 0 : headersOf(tested) == headersOf(fresh),
            "a rejected message holds no custom headers, an accepted one all");
        checkRoundTrip(fresh);
        p = next;
    }
    return 0;
}
