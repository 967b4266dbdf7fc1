/*
 * Serves a fixed table of editing modes through a factory class in the class registry.
 * Registration stores a function that makes a new factory on request, and unregistration removes
 * it by the same class ID. The factory holds no modes itself: each GetEditingModes call builds its
 * list from the table.
 */
#include "kelcore/classref/ClassRegistry.h"
#include "lt/IEditingModeFactory.h"
#include "mk/views/ModelView.h"

namespace LT {
namespace {

struct KnownMode {
    // Kept as text so that the table can be constexpr; GetEditingModes parses it into a Guid.
    char const* guid;
    char16_t const* name;
};

// The editing modes the simulated host is installed with.
constexpr KnownMode kKnownModes[] = {
    {"9678AF5A-5C3C-4E6B-A6B3-3A1F2F8D0C11", u"DV NTSC"},
    {"3E1B4C7D-8A2F-4B6E-9C5D-0F1E2D3C4B5A", u"DV PAL"},
    {"C5A1D2E3-F405-4617-8293-A4B5C6D7E8F9", u"HD 1080i"},
    {"7B8C9D0E-1F2A-4B3C-8D4E-5F6A7B8C9D0E", u"AVCHD 1080p"},
};

class EditingModeFactory : public host::views::CountedView<IEditingModeFactory> {
public:
    // The factory stands for no entry of the model, hence kNoEntry.
    EditingModeFactory() : CountedView(host::model::kNoEntry) {}

    EditingModeList GetEditingModes() const override
    {
        EditingModeList modes;
        for (KnownMode const& mode : kKnownModes)
            modes.push_back({kelcore::utility::Guid::FromString(mode.guid), mode.name});
        return modes;
    }
};

}  // namespace

void RegisterEditingModeFactory()
{
    kelcore::classref::RegisterClass(
        kEditingModeFactoryClassID, [] { return static_cast<IEditingModeFactory*>(new EditingModeFactory); });
}

void UnregisterEditingModeFactory()
{
    kelcore::classref::UnregisterClass(kEditingModeFactoryClassID);
}

}  // namespace LT
