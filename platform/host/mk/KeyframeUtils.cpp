/*
 * Overwrites both interpolation words of a keyframe record, choosing hold or linear by the default
 * the host model gives for the parameter's type; the parameter reference must not be empty.
 */
#include "mk/KeyframeUtils.h"

#include "mk/IComponentParam.h"
#include "model/ParameterEdits.h"
#include "nf/KeyframeBase.h"

namespace MK::KeyframeUtils {

void InitializeKeyframeTemporalInterpolationMode(IComponentParamRef const& param, NF::KeyframeBase& record)
{
    bool const hold = host::model::DefaultInterpolation(param->GetParamType()) == host::model::Interpolation::kHold;
    record.mInterpWord1 = hold ? kKeyframeInterpolation_Hold : kKeyframeInterpolation_Linear;
    record.mInterpWord2 = 0;
}

}  // namespace MK::KeyframeUtils
