/*
 * Builds the catalogue of built-in effects and transitions from a fixed table. The table is made
 * once and holds no ids; each call to DefaultModules copies its rows into a new catalogue and
 * draws a new id for each from the given model. To offer another module, add a row.
 */
#include "model/DefaultModules.h"

#include "model/HostModel.h"
#include "model/ParameterTypes.h"

namespace host::model {
namespace {

struct ModuleRow {
    ModuleKind kind;
    char16_t const* name;
    // Filled only for audio filters, with the channel layouts the row lists; the video and
    // transition rows leave it empty.
    std::vector<std::int32_t> channelTypes;
    std::vector<Parameter> params;
};

// Shortens the rows whose parameter has a single number as its value. A parameter with several,
// such as the colour of Tint with four, is written out in full.
Parameter Scalar(char16_t const* name, std::int32_t type, double value)
{
    return Parameter {name, type, {value}, {}};
}

std::vector<ModuleRow> const& Rows()
{
    // Built on the first call and kept until the program ends, which is why a reference to it can
    // be returned. Parameter values here are starting values, and transitions have no parameters.
    static std::vector<ModuleRow> const rows = {
        {ModuleKind::kVideoFilter, u"Gaussian Blur", {}, {Scalar(u"Blurriness", kParamFloatSlider, 0)}},
        {ModuleKind::kVideoFilter, u"Brightness & Contrast", {},
            {Scalar(u"Brightness", kParamFloatSlider, 0), Scalar(u"Contrast", kParamFloatSlider, 0)}},
        {ModuleKind::kVideoFilter, u"Tint", {}, {Parameter {u"Map Black To", kParamColor, {0, 0, 0, 1}, {}}}},
        {ModuleKind::kAudioFilter, u"Reverb", {kChannelMono, kChannelStereo},
            {Scalar(u"Decay", kParamFloatSlider, 50)}},
        {ModuleKind::kAudioFilter, u"Balance", {kChannelStereo}, {Scalar(u"Balance", kParamFloatSlider, 0)}},
        {ModuleKind::kAudioFilter, u"Denoiser", {kChannelMono, kChannelStereo, kChannel51},
            {Scalar(u"Reduction", kParamFloatSlider, 10)}},
        {ModuleKind::kAudioFilter, u"Surround Panner", {kChannel51}, {Scalar(u"Angle", kParamAngle, 0)}},
        {ModuleKind::kVideoTransition, u"Cross Dissolve", {}, {}},
        {ModuleKind::kVideoTransition, u"Dip to Black", {}, {}},
        {ModuleKind::kAudioTransition, u"Constant Power", {}, {}},
        {ModuleKind::kAudioTransition, u"Constant Gain", {}, {}},
    };
    return rows;
}

}  // namespace

InstalledModules DefaultModules(HostModel& model)
{
    InstalledModules catalogue;
    // Ids are drawn in row order, so moving or inserting rows changes which id a module gets. The
    // names, channel types and parameters are copied, leaving the shared table untouched.
    for (ModuleRow const& row : Rows())
        catalogue.modules.push_back(EffectModule {model.NewId(), row.kind, row.name, row.channelTypes, row.params});
    return catalogue;
}

}  // namespace host::model
