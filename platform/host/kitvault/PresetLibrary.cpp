/*
 * Holds the presets and their file extensions in one process-wide Library and serves them through
 * the Kitvault loader. LoadPreset copies what it finds into a PresetItem, so later changes to the
 * library do not reach items already loaded. Both maps start empty, and Reset fills in the
 * defaults. The present switch governs only GetPresetLoader: Find and loaders already handed out
 * work regardless of it.
 */
#include "kitvault/PresetLibrary.h"

#include <map>

#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "mk/views/ModelView.h"

namespace host {
namespace {

struct Library {
    bool present = true;
    std::map<kelcore::UTF16String, Kitvault::DescriptionEntries> presets;
    // Kept apart from the presets: an extension can be set before its preset is installed, and
    // replacing a preset keeps its extension.
    std::map<kelcore::UTF16String, kelcore::UTF16String> extensions;
};

Library& TheLibrary()
{
    static auto* library = new Library;
    return *library;
}

// Built anew on each call, so nothing done through Install can alter the defaults that Reset
// brings back.
std::map<kelcore::UTF16String, Kitvault::DescriptionEntries> DefaultPresets()
{
    return {
        {u"HDV 1080i 30",
            {{u"Frame Size", u"1440x1080"}, {u"Frame Rate", u"29.97"}, {u"Pixel Aspect", u"1.333"},
                {u"Fields", u"Upper First"}}},
        {u"DV-NTSC",
            {{u"Frame Size", u"720x480"}, {u"Frame Rate", u"29.97"}, {u"Pixel Aspect", u"0.9091"},
                {u"Fields", u"Lower First"}}},
        {u"Web Small", {{u"Format", u"H.264"}, {u"Bitrate", u"2 Mbps"}}},
    };
}

class PresetItem : public views::CountedView<Kitvault::IPresetItem> {
public:
    PresetItem(Kitvault::DescriptionEntries entries, kelcore::UTF16String extension)
        : CountedView(model::kNoEntry), mEntries(std::move(entries)), mExtension(std::move(extension))
    {
    }
    // Assigns, so whatever the caller's vector held is replaced, not added to.
    void GetDescription(Kitvault::DescriptionEntries& entries) const override { entries = mEntries; }
    kelcore::UTF16String GetFileExtension() const override { return mExtension; }

private:
    Kitvault::DescriptionEntries const mEntries;
    kelcore::UTF16String const mExtension;
};

class PresetLoader : public views::CountedView<Kitvault::IPresetLoader> {
public:
    PresetLoader() : CountedView(model::kNoEntry) {}
    Kitvault::IPresetItemRef LoadPreset(kelcore::UTF16String const& name, std::int32_t flags) override
    {
        // Recorded before the search, so names without a preset show up too; the flags have no
        // other use here.
        HostLog::Instance().Record(
            "Kitvault::IPresetLoader::LoadPreset", {kelcore::utility::UTF16toStdString(name), std::to_string(flags)});
        Kitvault::DescriptionEntries const* const entries = PresetLibrary::Find(name);
        return entries ? Kitvault::IPresetItemRef(new PresetItem(*entries, PresetLibrary::FileExtension(name)))
                       : Kitvault::IPresetItemRef();
    }
};

}  // namespace

void PresetLibrary::Install(kelcore::UTF16String const& name, Kitvault::DescriptionEntries entries)
{
    // Replaces the whole list without merging: "DV-NTSC" installed with one entry then has one,
    // not its four defaults.
    TheLibrary().presets[name] = std::move(entries);
}

void PresetLibrary::SetFileExtension(kelcore::UTF16String const& name, kelcore::UTF16String extension)
{
    TheLibrary().extensions[name] = std::move(extension);
}

kelcore::UTF16String PresetLibrary::FileExtension(kelcore::UTF16String const& name)
{
    auto const found = TheLibrary().extensions.find(name);
    // A name with no preset at all also gets "mp4".
    return found == TheLibrary().extensions.end() ? kelcore::UTF16String(u"mp4") : found->second;
}

void PresetLibrary::SetPresent(bool present)
{
    TheLibrary().present = present;
}

bool PresetLibrary::IsPresent()
{
    return TheLibrary().present;
}

void PresetLibrary::Reset()
{
    TheLibrary().present = true;
    // Assigning the whole map also removes presets installed since.
    TheLibrary().presets = DefaultPresets();
    // The files the library's presets write; an installed preset writes "mp4" unless told otherwise.
    TheLibrary().extensions = {{u"HDV 1080i 30", u"m2t"}, {u"DV-NTSC", u"avi"}, {u"Web Small", u"mp4"}};
}

Kitvault::DescriptionEntries const* PresetLibrary::Find(kelcore::UTF16String const& name)
{
    auto const found = TheLibrary().presets.find(name);
    // Points into the map: Install under the same name changes the entries behind it, and Reset
    // ends its validity.
    return found == TheLibrary().presets.end() ? nullptr : &found->second;
}

}  // namespace host

namespace Kitvault {

IPresetLoaderRef GetPresetLoader()
{
    return host::PresetLibrary::IsPresent() ? IPresetLoaderRef(new host::PresetLoader) : IPresetLoaderRef();
}

}  // namespace Kitvault
