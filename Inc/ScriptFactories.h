// Making script sources from files and texts.
#pragma once

#include <string>

#include "Script.h"
#include "kelcore/UTF16String.h"
#include "kelcore/utility/CoercedVector.h"

namespace VN {

// Script sources. The arguments are put into the script's placeholders (%1, %2, ...) each time
// the text is asked for; an empty list leaves the text as it is. Nothing is checked here: a
// missing file shows only when the script runs.

// A script file, read again on every run.
ScriptObject CreateFileScriptObject(
    kelcore::UTF16String const& path, kelcore::utility::CoercedVector<kelcore::UTF16String> const& arguments);

// A script text.
ScriptObject CreateDynamicScriptObject(
    kelcore::UTF16String const& text, kelcore::utility::CoercedVector<kelcore::UTF16String> const& arguments);
// The same from UTF-8 texts.
ScriptObject CreateDynamicScriptObject(
    std::string const& text, kelcore::utility::CoercedVector<std::string> const& arguments);

}  // namespace VN
