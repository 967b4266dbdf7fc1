#pragma once
#include <cstdint>
#include "VlCore/String.h"

namespace VlCore {

// An error record: a 32-bit code with its text and, for script errors, where it happened.
class Error {
public:
    Error() = default;
    Error(std::int32_t code, String text = String()) { push(code, std::move(text)); }

    // Records a code; an empty text takes the core's text for the code.
    void push(std::int32_t code, String text = String());
    void setLocation(String file, int line, String sourceLine = String());
    void clear();

    std::int32_t getCode() const { return mCode; }
    bool isError() const { return mCode != 0; }
    String const& getText() const { return mText; }
    String const& getFile() const { return mFile; }
    int getLine() const { return mLine; }

    // The message with file and line: "Error <code>: <text>" then "File: ..." and "Line: ..." lines.
    String getFullText() const;

    // The core's own text for a code ("" for unknown codes).
    static String textForCode(std::int32_t code);

private:
    std::int32_t mCode = 0;
    String mText;
    String mFile;
    int mLine = 0;
    String mSourceLine;
};

}  // namespace VlCore
