#pragma once
#include "SoString.h"

namespace TressilTalkUtils {

// The body of the notice a launcher sends the target while it holds its parameters: two
// comment lines, "// " pingKey and "// " params, so that running it does nothing. Every
// character that would end a comment line in either text (CR, LF, U+2028, U+2029) is
// written as its escape sequence, and so is the backslash, so the texts can never become
// code.
VlObjects::SoString launchNoticeBody(const VlObjects::SoString& pingKey, const VlObjects::SoString& params);

// text with every line terminator of a script written as an escape sequence.
VlObjects::SoString escapeLineTerminators(const VlObjects::SoString& text);

}  // namespace TressilTalkUtils
