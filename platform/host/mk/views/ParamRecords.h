#pragma once

#include <cstdint>
#include <optional>

#include "model/ProjectState.h"
#include "nf/KeyframeBase.h"

namespace host::views {

// Keyframe records and the model's values: a record holds one value of its own type (a colour
// packed into 64 bits), the model a list of numbers.

// Sets the record's value from the model's value of a parameter of the kind; false for a record
// type the host cannot fill.
bool FillRecord(std::int32_t kind, model::ParameterValue const& value, NF::KeyframeBase& record);
// The model's value that a record of a parameter of the kind carries; none for a record type the
// host cannot read.
std::optional<model::ParameterValue> ValueOfRecord(std::int32_t kind, NF::KeyframeBase const& record);
// The model's value as a record of that type would carry it (a double narrowed to a float, a
// number rounded to a whole one); none for a record type the host cannot fill.
std::optional<model::ParameterValue> AsRecordWouldHold(
    std::int32_t kind, std::int32_t recordType, model::ParameterValue const& value);

model::Interpolation InterpolationOfRecord(NF::KeyframeBase const& record);
void SetRecordInterpolation(NF::KeyframeBase& record, model::Interpolation interpolation);

}  // namespace host::views
