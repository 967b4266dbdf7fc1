#pragma once

namespace LT {

// What the scripting layer tells the host at start-up about the sibling applications.
// Each call is recorded in the host log; the last value told is readable.
void SetIsSRDInstalled(bool installed);
void SetIsSRDEditorInstalled(bool installed);

bool IsSRDInstalled();
bool IsSRDEditorInstalled();

}  // namespace LT
