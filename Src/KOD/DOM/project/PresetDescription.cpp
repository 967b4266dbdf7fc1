/*
 * Loads a preset by name and flattens its description entries into one string, in the order the
 * preset gives them.
 */
#include "DOM/project/PresetDescription.h"

#include "kitvault/PresetLoader.h"

namespace KVR::DOM {

namespace {

constexpr std::int32_t kLoadFlags = 0;
kelcore::UTF16String const kKeyValueSeparator = u":";
kelcore::UTF16String const kEntrySeparator = u",";

}  // namespace

void GetPresetDescription(kelcore::UTF16String const& presetName, kelcore::UTF16String& description)
{
    description.clear();
    Kitvault::IPresetItemRef const preset = Kitvault::GetPresetLoader()->LoadPreset(presetName, kLoadFlags);
    Kitvault::DescriptionEntries entries;
    preset->GetDescription(entries);
    for (std::size_t index = 0; index < entries.size(); ++index) {
        // The separator goes before each entry but the first, so none trails: (a, 1) and (b, 2)
        // give a:1,b:2.
        if (index > 0)
            description += kEntrySeparator;
        description += entries[index].first + kKeyValueSeparator + entries[index].second;
    }
}

}  // namespace KVR::DOM
