#pragma once

namespace TVN {

// The UI's context messages for devices and workspaces.
inline char const* const kStation_IPodContext = "TVN.IPodContext";

}  // namespace TVN
