// A script source read from a file, with its arguments.
#pragma once

#include <string>

#include "Script.h"
#include "kelcore/UTF16String.h"
#include "kelcore/utility/CoercedVector.h"

namespace VN {

// A script file with its arguments. The file is read on every run, so a changed file runs in
// its new form.
class FileScript : public Script {
public:
    FileScript(
        kelcore::UTF16String const& path, kelcore::utility::CoercedVector<kelcore::UTF16String> const& arguments);

    // The file's text up to its first NUL byte, with the arguments put in. A file that is not
    // there, or cannot be read, gives kResult_ScriptFileMissing.
    kelcore::Result GetScriptContents(kelcore::UTF16String& text) const override;

private:
    kelcore::UTF16String const mPath;
    kelcore::utility::CoercedVector<kelcore::UTF16String> const mArguments;
};

// Inside the library: the path in UTF-8.
ScriptObject CreateFileScriptObject(
    std::string const& path, kelcore::utility::CoercedVector<kelcore::UTF16String> const& arguments);

}  // namespace VN
