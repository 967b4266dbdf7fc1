#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host::model {

// Writes a JSON text as it goes, laid out as the project files always were (two spaces a level,
// a member or entry a line, "[]" and "{}" when empty), so a document is never built to be
// printed. Texts must be UTF-8 and numbers finite: anything else is refused with a
// ProjectFileError, since the file would not read back. Calls must nest: keys in objects only.
class JsonTextWriter {
public:
    explicit JsonTextWriter(std::string& out) : mOut(out) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The name of the next member of the object being written.
    JsonTextWriter& Key(std::string_view name);

    void Text(std::string_view text);
    void Number(std::int64_t number);
    void Number(double number);
    void Flag(bool flag);
    void Null();

    // A member in one call: Member("start", 5).
    template <class T>
    void Member(std::string_view name, T const& value)
    {
        Key(name).Write(value);
    }

private:
    void Write(std::string_view text) { Text(text); }
    void Write(std::string const& text) { Text(text); }
    void Write(char const* text) { Text(text); }
    void Write(bool flag) { Flag(flag); }
    void Write(double number) { Number(number); }
    template <class Integer>
    void Write(Integer number)
    {
        Number(static_cast<std::int64_t>(number));
    }

    // Before a value: the comma and line break after the one before, unless it follows a key.
    void StartValue();
    void Quoted(std::string_view text);
    void Open(char bracket);
    void Close(char bracket);
    void Indent();

    struct Level {
        bool empty = true;
    };

    std::string& mOut;
    std::vector<Level> mLevels;
    bool mAfterKey = false;
};

}  // namespace host::model
