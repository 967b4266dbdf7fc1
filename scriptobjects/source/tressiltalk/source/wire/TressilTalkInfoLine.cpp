/*
 * Splits one diagnostics line into its fields from left to right, never searching past the line's
 * end. For "a/b;1;Name;x;" it gives path "a/b", hasChildren true, label "Name" and value "x".
 */
#include "TressilTalkInfoLine.h"

#include <cstring>

using VlObjects::SoString;

namespace TressilTalkUtils {

namespace {

// The next ";" in [from, end), or null.
const char* nextField(const char* from, const char* end)
{
    return static_cast<const char*>(std::memchr(from, ';', static_cast<std::size_t>(end - from)));
}

}  // namespace

const char* parseInfoLine(const char* line, SoString& path, SoString& label, SoString& value, bool& hasChildren)
{
    // Cleared first, so after a null answer the texts hold only fields read before the fault;
    // hasChildren keeps its old value until a valid flag is found.
    path.assign("");
    label.assign("");
    value.assign("");
    if (line == nullptr)
        return nullptr;
    const char* lineEnd = std::strchr(line, '\n');
    const char* const next = lineEnd != nullptr ? lineEnd + 1 : line + std::strlen(line);
    if (lineEnd == nullptr)
        lineEnd = next;

    const char* pathEnd = nextField(line, lineEnd);
    if (pathEnd == nullptr || pathEnd == line)
        return nullptr;
    path.assign(line, pathEnd - line);

    const char* flag = pathEnd + 1;
    const char* flagEnd = nextField(flag, lineEnd);
    // The flag must be exactly one character, so "01" or an empty flag fails.
    if (flagEnd == nullptr || flagEnd - flag != 1 || (*flag != '0' && *flag != '1'))
        return nullptr;
    hasChildren = *flag == '1';

    const char* labelStart = flagEnd + 1;
    const char* labelEnd = nextField(labelStart, lineEnd);
    if (labelEnd == nullptr || labelEnd == labelStart)
        return nullptr;
    label.assign(labelStart, labelEnd - labelStart);

    const char* valueStart = labelEnd + 1;
    const char* valueEnd = nextField(valueStart, lineEnd);
    // Unlike path and label, the value may be empty or lack its closing ";"; anything after that
    // ";" is skipped.
    value.assign(valueStart, (valueEnd != nullptr ? valueEnd : lineEnd) - valueStart);
    return next;
}

}  // namespace TressilTalkUtils
