#include "DOM/project/AppContext.h"

namespace KVR::DOM {
namespace {

// A table entry: the names a context identifier gives; null keeps the name it had.
struct ContextRow {
    TVN::IPodContextID context;
    char16_t const* workspace;
    char16_t const* panel;
};

// The identifier that picks the properties panel of the panel shown before.
constexpr TVN::IPodContextID kPropertiesContext = 15;
char16_t const kEditWorkspace[] = u"Edit";

ContextRow const kContexts[]
    = {{0, u"Organize", u""}, {1, nullptr, u"GetMedia"}, {2, nullptr, u"MediaProject"}, {3, u"Organize", u"GetMedia"},
        {4, u"Organize", u"GetMediaCaptureWindow"}, {7, u"Edit", u"GetMedia"}, {8, u"Edit", u"Themes"},
        {9, u"Edit", u"ThemesProperties"}, {10, u"Edit", u"Effects"}, {11, u"Edit", u"VideoEffects"},
        {12, u"Edit", u"AudioEffects"}, {13, u"Edit", u"Presets"}, {14, u"Edit", u"Transitions"},
        {20, u"Edit", u"AudioMix"}, {21, u"Edit", u"Title"}, {22, u"Edit", u"TitleProperties"},
        {25, u"Create", u"GetMedia"}, {26, u"Create", u"GetMediaProperties"}, {27, u"Create", u"Templates"},
        {29, u"Share", u""}, {30, u"Share", u"Disk"}, {31, u"Share", u"Online"}, {32, u"Share", u"Computer"},
        {33, u"Share", u"Mobile"}, {34, u"Share", u"Tape"}, {35, nullptr, nullptr}, {36, u"Edit", u"ClipArt"}};

// The properties panel of each panel that has one; any other gives the effects' properties.
struct PropertiesRow {
    char16_t const* panel;
    char16_t const* properties;
};

PropertiesRow const kPropertiesPanels[]
    = {{u"AudioEffects", u"AudioEffectsProperties"}, {u"VideoEffects", u"VideoEffectsProperties"},
        {u"Presets", u"PresetsProperties"}, {u"Transitions", u"TransitionsProperties"}, {u"Title", u"TitleProperties"}};
char16_t const kDefaultPropertiesPanel[] = u"EffectsProperties";

}  // namespace

AppContext NextContext(TVN::IPodContextID context, AppContext const& before)
{
    if (context == kPropertiesContext) {
        for (PropertiesRow const& row : kPropertiesPanels)
            if (before.panel == row.panel)
                return {kEditWorkspace, row.properties};
        return {kEditWorkspace, kDefaultPropertiesPanel};
    }
    for (ContextRow const& row : kContexts) {
        if (row.context != context)
            continue;
        return {row.workspace ? kelcore::UTF16String(row.workspace) : before.workspace,
            row.panel ? kelcore::UTF16String(row.panel) : before.panel};
    }
    return {};  // identifiers without names of their own clear both
}

}  // namespace KVR::DOM
