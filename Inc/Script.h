// A script's text as a run asks for it: the interface of script sources.
#pragma once

#include <boost/shared_ptr.hpp>

#include "kelcore/Result.h"
#include "kelcore/UTF16String.h"

namespace VN {

// The text of one script, handed to VN::RunScript, which asks for it once per run. The host may
// supply sources of its own.
class Script {
public:
    virtual ~Script();

    // Fills text with the script and returns 0, or returns a negative result and leaves text as
    // it was.
    virtual kelcore::Result GetScriptContents(kelcore::UTF16String& text) const = 0;
};

// Shared ownership: the last owner deletes the source.
using ScriptObject = boost::shared_ptr<Script>;

}  // namespace VN
