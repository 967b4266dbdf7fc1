#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "model/ProjectState.h"

namespace host::model {

// How the model edits a parameter's value and keyframes. A parameter is time-varying while it has
// keyframes; without them its static value holds. Each edit says whether it changed anything.

// The interpolation a new keyframe of the kind gets unless it is given one.
Interpolation DefaultInterpolation(std::int32_t type);

// The keyframe nearest the time, no farther than distance from it; none when none lies that near.
std::optional<std::size_t> KeyframeNear(Parameter const& parameter, std::int64_t ticks, std::int64_t distance);

bool SetStaticValue(Parameter& parameter, ParameterValue value);
// Puts the keyframe in time order; one at exactly its time is replaced. None goes before time 0.
bool PutKeyframe(Parameter& parameter, Keyframe key);
// Takes out the keyframe at exactly that time. A parameter left without keyframes goes back to
// its static value.
bool RemoveKeyframe(Parameter& parameter, std::int64_t ticks);
// Stops keyframing: the keyframes go, the static value stays as it is.
bool ClearKeyframes(Parameter& parameter);

// The value at a time as one edit: a time-varying parameter gets it on the keyframe near the time
// (keeping that keyframe's time and interpolation) or on a new keyframe at the time; a static one
// as its static value.
bool SetValueAt(Parameter& parameter, std::int64_t ticks, ParameterValue value, std::int64_t distance);
// Switching on adds a first keyframe at the time holding the value there; switching off keeps the
// value at the time as the static value. Switching to the state the parameter is in changes nothing.
bool SetTimeVarying(Parameter& parameter, bool on, std::int64_t ticks);

// The parameter at a position of a component, for change; null when either is gone.
Parameter* ParameterIn(ProjectState& state, EntryId component, std::size_t index);

}  // namespace host::model
