/*
 * Names the station on which WorkspaceManager listens for its messages.
 */
#pragma once

namespace QPV {

inline char const* const kStation_Workspace = "qpv.workspace";

}  // namespace QPV
