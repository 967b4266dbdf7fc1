/*
 * Edits one parameter in place, keeping its keyframes sorted by time with at most one at each
 * time. PutKeyframe upholds that order, and SetValueAt and SetTimeVarying add keyframes through
 * it. The returned flag suits HostModel::Edit, which records no undo step for a change that
 * reports false.
 */
#include "model/ParameterEdits.h"

#include <algorithm>

#include "model/ParameterTypes.h"

namespace host::model {
namespace {

bool SameKeyframe(Keyframe const& a, Keyframe const& b)
{
    return a.ticks == b.ticks && a.value == b.value && a.interpolation == b.interpolation;
}

// Unsigned: the distance between two tick counts may exceed the signed range.
std::uint64_t Distance(std::int64_t a, std::int64_t b)
{
    // Unsigned subtraction wraps, so signs do no harm: for 5 and -3 the result is 8.
    std::uint64_t const ua = static_cast<std::uint64_t>(a);
    std::uint64_t const ub = static_cast<std::uint64_t>(b);
    return a > b ? ua - ub : ub - ua;
}

}  // namespace

Interpolation DefaultInterpolation(std::int32_t type)
{
    return IsSteppedType(type) ? Interpolation::kHold : Interpolation::kLinear;
}

std::optional<std::size_t> KeyframeNear(Parameter const& parameter, std::int64_t ticks, std::int64_t distance)
{
    std::optional<std::size_t> nearest;
    for (std::size_t i = 0; i < parameter.keyframes.size(); ++i) {
        std::uint64_t const away = Distance(parameter.keyframes[i].ticks, ticks);
        // A negative distance must be ruled out before the cast, which would turn it into a huge
        // reach. On a tie the earlier keyframe stays: with keys at 10 and 20, time 15 and distance
        // 5, index 0 is returned.
        if (distance >= 0 && away <= static_cast<std::uint64_t>(distance)
            && (!nearest || away < Distance(parameter.keyframes[*nearest].ticks, ticks)))
            nearest = i;
    }
    return nearest;
}

// Also works on a parameter with keyframes, but ValueAt ignores the static value until they are
// gone.
bool SetStaticValue(Parameter& parameter, ParameterValue value)
{
    if (parameter.value == value)
        return false;
    parameter.value = std::move(value);
    return true;
}

bool PutKeyframe(Parameter& parameter, Keyframe key)
{
    if (key.ticks < 0)  // the project reader takes no keyframe before the timeline's start
        return false;
    std::vector<Keyframe>& keys = parameter.keyframes;
    // The binary search relies on the sorted order and finds the first key not before the new
    // time. With keys at 0 and 100, a key at 50 goes in between, while one at 100 replaces the
    // second.
    auto const at = std::lower_bound(
        keys.begin(), keys.end(), key.ticks, [](Keyframe const& k, std::int64_t ticks) { return k.ticks < ticks; });
    if (at != keys.end() && at->ticks == key.ticks) {
        if (SameKeyframe(*at, key))
            return false;
        *at = std::move(key);
        return true;
    }
    keys.insert(at, std::move(key));
    return true;
}

bool RemoveKeyframe(Parameter& parameter, std::int64_t ticks)
{
    std::vector<Keyframe>& keys = parameter.keyframes;
    auto const at = std::find_if(keys.begin(), keys.end(), [ticks](Keyframe const& k) { return k.ticks == ticks; });
    if (at == keys.end())
        return false;
    keys.erase(at);
    return true;
}

// Unlike switching off through SetTimeVarying, this does not carry the animated value over into
// the static one.
bool ClearKeyframes(Parameter& parameter)
{
    if (parameter.keyframes.empty())
        return false;
    parameter.keyframes.clear();
    return true;
}

bool SetValueAt(Parameter& parameter, std::int64_t ticks, ParameterValue value, std::int64_t distance)
{
    if (parameter.keyframes.empty())
        return SetStaticValue(parameter, std::move(value));
    Keyframe key {ticks, std::move(value), DefaultInterpolation(parameter.type)};
    if (std::optional<std::size_t> const near = KeyframeNear(parameter, ticks, distance)) {
        // Taking over the found key's time makes PutKeyframe replace it. With a key at 100 and
        // distance 5, setting a value at 103 changes the key at 100 instead of adding a second one
        // beside it.
        key.ticks = parameter.keyframes[*near].ticks;
        key.interpolation = parameter.keyframes[*near].interpolation;
    }
    return PutKeyframe(parameter, std::move(key));
}

bool SetTimeVarying(Parameter& parameter, bool on, std::int64_t ticks)
{
    bool const timeVarying = !parameter.keyframes.empty();
    if (on == timeVarying)
        return false;
    // Must be read before the keyframes are cleared, since it may be interpolated from them. When
    // switching on, it is the static value; a negative time is then refused by PutKeyframe and the
    // parameter stays static.
    ParameterValue value = ValueAt(parameter, ticks);
    if (on)
        return PutKeyframe(parameter, Keyframe {ticks, std::move(value), DefaultInterpolation(parameter.type)});
    parameter.keyframes.clear();
    parameter.value = std::move(value);
    return true;
}

// The pointer leads into the component's own list, so use it before that list changes size.
Parameter* ParameterIn(ProjectState& state, EntryId component, std::size_t index)
{
    auto const found = state.components.find(component);
    if (found == state.components.end() || index >= found->second.params.size())
        return nullptr;
    return &found->second.params[index];
}

}  // namespace host::model
