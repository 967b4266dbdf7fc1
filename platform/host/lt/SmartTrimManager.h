#pragma once

#include <cstdint>
#include <map>

#include "kelcore/Result.h"
#include "kelcore/UTF16String.h"
#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "kelmediatypes/TickTime.h"
#include "mk/ISerializeable.h"
#include "mk/ITrackItemSelection.h"
#include "mk/Refs.h"

namespace LT::SmartTrim {

// How smart trim weighs one analysis tag.
struct SmartTrimConsiderTagOption {
    bool consider = true;
    std::uint32_t weight = 0;
};

struct SmartTrimOptions {
    std::map<std::int32_t, SmartTrimConsiderTagOption> considerTags;
    std::uint32_t quality = 3;
    std::uint32_t interest = 3;
    std::uint32_t mode = 0;  // 1 automatic, 0 manual
    std::uint32_t reserved = 0;
};

// A stretch of one clip proposed for trimming.
class TrimmableSection : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("A7D3F1C2-6B84-4E95-9D20-3F1B8C7E5A64");

    // Zero ticks and empty texts once the section is gone.
    virtual void GetSectionsStartEnd(kelmediatypes::TickTime& start, kelmediatypes::TickTime& end) const = 0;
    virtual void GetTrimmableReason(kelcore::UTF16String& code, kelcore::UTF16String& reason) const = 0;
    virtual bool IsSectionSelected() const = 0;

protected:
    ~TrimmableSection() override = default;
};

using TrimmableSectionRef = kelcore::classref::InterfaceRef<TrimmableSection, MK::ISerializeable>;
using SectionMap = std::map<kelmediatypes::TickTime, TrimmableSectionRef>;

// The smart-trim manager. Changes of sections are undoable edits of the project, recorded in
// the host log; a section or item that is not (or no longer) in the project is left alone.
class ISmartTrimManager : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("4B8E0D6F-1C27-4A93-B5E8-7D2F9C3A1E06");

    virtual bool GetSmartTrimMode() const = 0;
    virtual void GetSmartTrimOptions(SmartTrimOptions& options) const = 0;
    virtual void SetSmartTrimOptions(SmartTrimOptions const& options) = 0;

    // The item's sections that are not kept, by start time.
    virtual kelcore::Result GetTrimmableSections(MK::ITrackItemRef const& item, SectionMap& sections) const = 0;
    // Cuts the selected sections out of the selected clips; the rest of each clip stays where it
    // is. Negative when there was nothing to cut.
    virtual kelcore::Result TrimSelectedSections(
        MK::ITrackItemSelectionRef const& selection, MK::IProjectRef const& project, bool notify)
        = 0;
    virtual void SetSectionSelected(MK::ITrackItemRef const& item, TrimmableSectionRef const& section, bool selected)
        = 0;
    // A start at or past the section's end, or outside the item, is refused.
    virtual void SetSectionStart(
        MK::ITrackItemRef const& item, TrimmableSectionRef const& section, kelmediatypes::TickTime const& start)
        = 0;
    virtual void SetSectionEnd(
        MK::ITrackItemRef const& item, TrimmableSectionRef const& section, kelmediatypes::TickTime const& end)
        = 0;
    // Every section of the selected clips that is not kept.
    virtual void SelectAllSections(MK::ITrackItemSelectionRef const& selection, bool selected) = 0;
    virtual void KeepSection(MK::ITrackItemRef const& item, TrimmableSectionRef const& section) = 0;

protected:
    ~ISmartTrimManager() override = default;
};

// Empty when smart trim is not available (SetSmartTrimAvailable).
kelcore::classref::InterfaceRef<ISmartTrimManager> GetSmartTrimManagerInstance();

// Host side: the mode and options of a freshly started host, and whether the manager exists.
void ResetSmartTrim();
void SetSmartTrimAvailable(bool available);
void ToggleSmartTrimMode();

}  // namespace LT::SmartTrim
