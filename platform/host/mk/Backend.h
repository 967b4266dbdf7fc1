#pragma once

#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/ImmutableString.h"

namespace MK {

// The project model's back end; it converts to IProperties, the host's preference store. Empty
// when the host runs without one.
kelcore::classref::InterfaceRef<kelcore::classref::Unknown> GetBackend();

// Whether the player may use the hardware's H.264 decoder; a bool.
inline kelcore::utility::ImmutableString const kPrefsEnableh264Acceleration(u"MK.EnableH264Acceleration");

}  // namespace MK
