#pragma once

#include <cstdint>
#include <vector>

#include "ScriptObject.h"
#include "kelcore/UTF16String.h"

namespace KVR::DOM {

// The title being edited in the host's interactive titler. It keeps nothing: every member asks
// the titler library at the time of the call, so a kept object works on whatever title the
// titler shows then. Changes are told on the titler's station.
class ActiveTitlerObject : public KVR::Engine::ScriptObject {
public:
    ActiveTitlerObject();
    ~ActiveTitlerObject() override;

    // Text properties: true when the titler has the value afterwards (nothing is written or
    // told when it had it already); false without a title, or for a size, leading or kerning
    // that is not finite.
    bool SetFontSize(float size);
    bool SetFontLeading(float leading);
    bool SetFontKerning(float kerning);
    // "left", "center" or "right", exactly.
    bool SetFontAlignment(kelcore::UTF16String const& alignment);
    bool SetFontUnderlined(bool underlined);

    // Font and style of the current family, from the host's font table.
    bool SetFontBold(bool bold);
    bool SetFontItalic(bool italic);
    bool SetFontName(kelcore::UTF16String const& family);
    bool SetFontStyle(kelcore::UTF16String const& style);
    bool SetTextStyle(kelcore::UTF16String const& style);
    bool SetTextAnimation(kelcore::UTF16String const& preset);
    bool SaveStyleByDefaultName();
    std::vector<kelcore::UTF16String> GetFontList() const;
    std::vector<kelcore::UTF16String> GetTextStyleList() const;

    // Puts the text into the title's text object and stores the title into its clip's media;
    // true when it was stored.
    bool ReplaceFirstTextObjectString(kelcore::UTF16String const& text);

    // The position of a family in the font list, of a style in a family's styles; kNotFound
    // when there is none.
    static constexpr int kNotFound = -1;
    static int GetFontFamilyIndex(kelcore::UTF16String const& family);
    static int GetFontStyleIndex(int familyIndex, kelcore::UTF16String const& style);
    // The id of the first text style of that name; kNoStyle when there is none.
    static constexpr std::uint32_t kNoStyle = 0;
    static std::uint32_t GetTextStyleIdByName(kelcore::UTF16String const& style);
};

}  // namespace KVR::DOM
