#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "kelcore/UTF16String.h"
#include "model/EntryId.h"
#include "model/TitleProperties.h"

namespace host::model {

// One style of an installed font family.
struct FontStyle {
    kelcore::UTF16String name;
    bool bold = false;
    bool italic = false;
};

// An installed font family with its styles, in the order the font menu lists them.
struct FontFamily {
    kelcore::UTF16String name;
    std::vector<FontStyle> styles;
};

// A text style of the titler's style library: a name (its master clip's) and the look it gives.
struct TextStyle {
    std::uint32_t id = 0;  // never 0, which names no style
    kelcore::UTF16String name;
    TitleProperties properties;
};

// What the titler library offers, whatever title is being edited. The flags say whether its
// managers are loaded.
struct TitlerLibrary {
    bool hasTextProperties = true;
    bool hasFontManager = true;
    bool hasStyleManager = true;
    std::vector<FontFamily> fonts;
    std::vector<TextStyle> styles;  // in the style manager's order
    std::vector<kelcore::UTF16String> animations;
};

// The title open in the interactive titler: the clip it came from and its layout as edited so
// far (the clip's media keeps the title as it was last stored).
struct TitlerSession {
    EntryId clip = kNoEntry;
    kelcore::UTF16String text;
    TitleProperties properties;
    // The layout has a text object, so its text chain attributes can be reached.
    bool hasTextChain = true;
    bool allTextSelected = false;
    // A text set on the text chain and not yet applied to the layout.
    std::optional<kelcore::UTF16String> stagedText;
    // Edited since the title was last stored into the clip's media.
    bool pendingEdit = false;
};

struct TitlerState {
    TitlerLibrary library;
    std::optional<TitlerSession> session;
};

// The library of a freshly started host: a few families, a few styles and presets.
TitlerLibrary DefaultTitlerLibrary();

}  // namespace host::model
