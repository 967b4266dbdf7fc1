#pragma once

#include "kelcore/UTF16String.h"

namespace LT {

// The command layer's text for an automation action that went well.
inline kelcore::UTF16String const kScriptActionResultSuccess = u"Success";

}  // namespace LT
