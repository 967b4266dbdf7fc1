#pragma once
#include <cstddef>
#include <string>

namespace VlCore {

// A named 8-bit text encoding; "UTF-8" and the system encoding (also UTF-8 here) are known.
class Encoder {
public:
    static Encoder const* find(char const* name);  // null for unknown names
    static Encoder const* getSystem();
    char const* getName() const { return mName; }

private:
    explicit Encoder(char const* name) : mName(name) {}
    char const* mName;
};

// The scripting core's 16-bit (UTF-16) text.
class String {
public:
    String() = default;
    String(char16_t const* text);  // up to the first NUL
    String(char16_t const* text, std::size_t length);
    String(std::u16string text) : mText(std::move(text)) {}
    String(char const* utf8);  // decoded as UTF-8
    String(std::string const& utf8);

    std::size_t length() const { return mText.size(); }
    bool empty() const { return mText.empty(); }
    void clear() { mText.clear(); }
    char16_t const* data() const { return mText.c_str(); }
    std::u16string const& str() const { return mText; }
    char16_t operator[](std::size_t i) const { return mText[i]; }

    // 8-bit form; a null encoder means UTF-8. Unpaired surrogates become U+FFFD.
    std::string encode(Encoder const* encoder = nullptr) const;
    // Replaces the text with the decoded bytes; malformed sequences become U+FFFD.
    void decode(char const* bytes, std::size_t length, Encoder const* encoder = nullptr);
    void decode(char const* bytes, Encoder const* encoder = nullptr);

    // Returns the text before the first ch and removes it and ch; without ch, all of it.
    String split(char16_t ch);
    std::ptrdiff_t find(String const& what, std::size_t from = 0) const;
    String toLowerCase() const;  // ASCII letters only

    String& operator+=(String const& other)
    {
        mText += other.mText;
        return *this;
    }
    String& operator+=(char16_t ch)
    {
        mText += ch;
        return *this;
    }
    friend String operator+(String a, String const& b)
    {
        a += b;
        return a;
    }
    friend bool operator==(String const& a, String const& b) { return a.mText == b.mText; }
    friend bool operator!=(String const& a, String const& b) { return a.mText != b.mText; }
    friend bool operator<(String const& a, String const& b) { return a.mText < b.mText; }

private:
    std::u16string mText;
};

}  // namespace VlCore
