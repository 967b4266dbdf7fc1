// Why a member call failed, in words that name the member and the argument, for the host log.
#pragma once

#include <exception>
#include <string>

namespace KVR::Engine {

class ScriptItem;
class ScriptObject;

// "getBinAt: argument 1 (index) is missing", "setParamValue: argument 3 (value) must be a text",
// "name: this object stands for nothing in the host (getNarrationTrack: ...)" or the member's name
// with the exception's own text.
std::string DescribeCallFailure(ScriptItem const& item, ScriptObject const& object, std::exception const& error);

// One line in the host log's output ("error: ..."), beside what the script sees, whose codes
// and texts stay as they are.
void ReportCallFailure(std::string const& text);

}  // namespace KVR::Engine
