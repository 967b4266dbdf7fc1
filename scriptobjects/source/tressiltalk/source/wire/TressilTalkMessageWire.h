#pragma once
#include "TressilTalkMessage.h"

namespace TressilTalkData {

// The text form of a message: header lines of name, colon and value, each ended by a
// line feed, an empty line, then the body. An optional first line carries a keyed
// digest of everything after it.
class MessageWireFormat {
public:
    // Appends the text of message to out. False, with out unchanged, when the target or
    // the sender is empty, or when a field would break the line structure: a line feed or
    // zero byte in the target, sender, type, response request, version or a header, a
    // header name that is empty or holds a colon, or a zero byte in the body.
    [[nodiscard]] static bool write(const VlObjects::TressilTalk::Message& message, VlObjects::SoString& out);
    // Reads one message starting at text into message (which is reset first) and answers
    // the first byte after it. Never reads past the terminating zero byte. A text with more
    // than kMaxHeaderCount custom headers is refused whole, and one that fails its digest
    // test keeps no custom headers: both keep the reserved fields a refusal is sent with.
    [[nodiscard]] static const char* read(VlObjects::TressilTalk::Message& message, const char* text);
    // "1.0", "2.0" and the empty version: custom headers are written and read unescaped.
    static bool isLegacyVersion(const char* version, long length);
};

}  // namespace TressilTalkData
