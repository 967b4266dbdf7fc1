#pragma once

#include <cstdint>
#include <string>

#include "kelcore/UTF16String.h"
#include "kelcore/config/Error.h"

namespace MK {

// A value of one type assigned from a value of another.
class exSerializeableTypeMismatch : public kelcore::config::kel_exception {
public:
    exSerializeableTypeMismatch() : kel_exception("SerializeableTypeMismatch") {}
};

// The project model's UTF-8 text.
using UTF8Text = std::basic_string<unsigned char>;

namespace Conversion {

// Parses the 8-bit text into the value; false (value unchanged) when it does not read as one.
bool Result(char const* text, unsigned int& value);
bool Result(char const* text, bool& value);
bool Result(char const* text, UTF8Text& value);
bool Result(char const* text, long long& value);
bool Result(char const* text, float& value);

}  // namespace Conversion

// A typed value the project model stores and reads back: a type tag fixed per type, and the value.
class SerializeableValueBase {
public:
    explicit SerializeableValueBase(std::uint32_t typeTag) : mTypeTag(typeTag) {}
    virtual ~SerializeableValueBase() = default;

    // Copies the other value; throws exSerializeableTypeMismatch when its tag is another.
    virtual void Assign(SerializeableValueBase const& other) = 0;
    virtual bool Assign(char const* text) = 0;
    virtual std::string ToUTF8String() const = 0;
    // A new value with the same tag and value; the caller owns it.
    virtual SerializeableValueBase* Clone() const = 0;
    virtual std::uint32_t GetVersion() const { return 1; }

    std::uint32_t GetTypeTag() const { return mTypeTag; }

protected:
    SerializeableValueBase(SerializeableValueBase const&) = default;
    SerializeableValueBase& operator=(SerializeableValueBase const&) = default;

private:
    std::uint32_t mTypeTag;
};

template <class T>
struct SerializeableTraits;
template <>
struct SerializeableTraits<unsigned int> {
    static constexpr std::uint32_t kTypeTag = 6;
    static std::string Format(unsigned int value);
};
template <>
struct SerializeableTraits<long long> {
    static constexpr std::uint32_t kTypeTag = 7;
    static std::string Format(long long value);
};
template <>
struct SerializeableTraits<float> {
    static constexpr std::uint32_t kTypeTag = 9;
    static std::string Format(float value);
};
template <>
struct SerializeableTraits<bool> {
    static constexpr std::uint32_t kTypeTag = 12;
    static std::string Format(bool value) { return value ? "true" : "false"; }
};
template <>
struct SerializeableTraits<UTF8Text> {
    static constexpr std::uint32_t kTypeTag = 11;
    static std::string Format(UTF8Text const& value) { return std::string(value.begin(), value.end()); }
};

template <class T>
class SerializeableValue : public SerializeableValueBase {
public:
    explicit SerializeableValue(T value = T()) : SerializeableValueBase(SerializeableTraits<T>::kTypeTag), mValue(value)
    {
    }

    // A tag identifies the stored type; the cast guards against a class that reuses a tag.
    void Assign(SerializeableValueBase const& other) override
    {
        auto const* const same = dynamic_cast<SerializeableValue const*>(&other);
        if (other.GetTypeTag() != GetTypeTag() || !same)
            throw exSerializeableTypeMismatch();
        mValue = same->mValue;
    }
    bool Assign(char const* text) override { return Conversion::Result(text, mValue); }
    std::string ToUTF8String() const override { return SerializeableTraits<T>::Format(mValue); }
    SerializeableValueBase* Clone() const override { return new SerializeableValue(*this); }

    T const& GetValue() const { return mValue; }
    void SetValue(T value) { mValue = std::move(value); }

private:
    T mValue;
};

// A UTF-16 text, kept as the model's UTF-8 text under the text tag.
template <>
class SerializeableValue<kelcore::UTF16String> : public SerializeableValue<UTF8Text> {
public:
    explicit SerializeableValue(kelcore::UTF16String const& text = {});

    kelcore::UTF16String GetText() const;
};

}  // namespace MK
