#pragma once
#include "SoHeap.h"

namespace VlObjects {

// NUL-terminated byte string, UTF-8 by convention. The bytes are not validated and may
// hold embedded zero bytes. The buffer always exists; its capacity grows in steps of
// 128 bytes and never shrinks.
class SoString : public SoHeap {
public:
    SoString();
    explicit SoString(char c);
    // n < 0: up to the first zero byte; a null text is the empty text.
    SoString(const char* text, long n = -1);
    // UTF-8 form of n UTF-16 units; n < 0: all units before the first zero unit.
    // Surrogate pairs are combined; unpaired surrogates are kept as their own values.
    explicit SoString(const unsigned short* units, long n = -1);
    SoString(const SoString& other);
    SoString& operator=(const SoString& other);
    ~SoString() override;

    const char* text() const { return mText; }
    long length() const { return mLength; }
    long capacity() const { return mCapacity; }

    // Both take the same conventions as the constructor; either may be given bytes of
    // this very string.
    void assign(const char* text, long n = -1);
    void append(const char* text, long n = -1);
    void append(long value);
    // Exchanges the buffers, so that a text changes hands without a copy.
    void swap(SoString& other);
    // Cuts the text to n bytes when 0 <= n < length; otherwise nothing changes.
    void shrink(long n);
    // Byte-wise against a zero-terminated text, as strcmp; a null text is the empty text.
    int compare(const char* text) const;
    // Copies with the ASCII letters before the first zero byte changed; other bytes stay,
    // whatever the process locale.
    SoString lowercase() const;
    SoString uppercase() const;
    // Writes the UTF-16 form into buffer, never more than count units, and answers the
    // number of units written before the terminating zero unit. The zero unit is written
    // when it fits; a surrogate pair is written whole or not at all. Malformed UTF-8
    // becomes U+FFFD; decoding never reads past the terminating zero byte.
    long convertToUtf16(unsigned short* buffer, long count) const;

private:
    // A fresh buffer for neededLength bytes; the old contents are dropped.
    void replaceBuffer(long neededLength);

    char* mText;
    long mLength;
    long mCapacity;
};

SoString& operator<<(SoString& out, const SoString& other);
SoString& operator<<(SoString& out, char c);
SoString& operator<<(SoString& out, const char* text);
SoString& operator<<(SoString& out, unsigned long value);
SoString& operator<<(SoString& out, long value);
SoString& operator<<(SoString& out, double value);
// Plain int and unsigned int would be ambiguous among the overloads above.
SoString& operator<<(SoString& out, int value);
SoString& operator<<(SoString& out, unsigned int value);

}  // namespace VlObjects
