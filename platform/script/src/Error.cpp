/*
 * Holds one error, its code, text and location, and renders it for people. A push replaces the
 * previous code and text but keeps the location, so setLocation may come before or after it.
 */
#include "VlCore/Error.h"
#include <string>

namespace VlCore {

namespace {

struct CodeText {
    std::int32_t code;
    char const* text;
};

// The core's own texts for the codes it and its callers report.
constexpr CodeText kCodeTexts[] = {
    {1, "General error"},
    {2, "Uncaught exception"},
    {19, "Bad argument"},
    {20, "Bad argument list"},
    {24, "Function expected"},
    {25, "Syntax error"},
    {32, "Operation not supported"},
    {33, "Property is read-only"},
    {40, "Object is invalid"},
    {56, "No such element"},
    {57, "Execution stopped"},
};

}  // namespace

String Error::textForCode(std::int32_t code)
{
    for (auto const& row : kCodeTexts)
        if (row.code == code)
            return String(row.text);
    return String();
}

void Error::push(std::int32_t code, String text)
{
    mCode = code;
    // The caller's text wins; a code missing from the table leaves the text empty.
    mText = text.empty() ? textForCode(code) : std::move(text);
}

void Error::setLocation(String file, int line, String sourceLine)
{
    mFile = std::move(file);
    mLine = line;
    mSourceLine = std::move(sourceLine);
}

void Error::clear()
{
    *this = Error();
}

String Error::getFullText() const
{
    std::string text = "Error " + std::to_string(mCode) + ": " + mText.encode();
    if (!mFile.empty())
        text += "\nFile: " + mFile.encode();
    if (mLine > 0)
        text += "\nLine: " + std::to_string(mLine);
    if (!mSourceLine.empty())
        text += "\n-> " + mSourceLine.encode();
    return String(text);
}

}  // namespace VlCore
