// A script source made from a text and its arguments.
#pragma once

#include "Script.h"
#include "kelcore/UTF16String.h"
#include "kelcore/utility/CoercedVector.h"

namespace VN {

// A script text with its arguments; it yields the same text on every run.
class DynamicScript : public Script {
public:
    DynamicScript(
        kelcore::UTF16String const& text, kelcore::utility::CoercedVector<kelcore::UTF16String> const& arguments);

    kelcore::Result GetScriptContents(kelcore::UTF16String& text) const override;

private:
    kelcore::UTF16String const mText;
    kelcore::utility::CoercedVector<kelcore::UTF16String> const mArguments;
};

}  // namespace VN
