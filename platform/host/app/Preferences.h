#pragma once

#include "mk/PropertySet.h"

namespace host {

// The host's preference store behind MK::GetBackend. Main thread only.
class Preferences {
public:
    // Warnings about read-only preferences go to the UI on this station.
    static constexpr char const* kWarningStation = "MK.Preferences";

    static PropertySet& Store();
    // Host side: a host without back end answers MK::GetBackend with an empty reference.
    static void SetPresent(bool present);
    static bool IsPresent();
    // Back to a fresh host's store: present, empty, writable.
    static void Reset();
};

}  // namespace host
