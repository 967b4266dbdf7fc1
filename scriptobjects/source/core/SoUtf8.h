#pragma once

namespace VlObjects {

// Sequence length of a UTF-8 text by its lead byte; 0 for a continuation byte.
extern const unsigned char gUTF8Bytes[256];

// Writes one code point in UTF-8 (up to six bytes for values that UTF-16 never
// yields; 7FFFFFFF and above become the replacement character) and returns the
// number of bytes written. With bytes null it only counts.
long EncodeUTF8(unsigned long codePoint, unsigned char* bytes);

}  // namespace VlObjects
