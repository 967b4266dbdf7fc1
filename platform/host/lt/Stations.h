#pragma once

namespace LT {

// Requests of the host to its scripting layer (peer launches, forwarded scripts, queries).
inline char const* const kStation_ScriptManager = "LT.ScriptManager";

}  // namespace LT
