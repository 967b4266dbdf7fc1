#pragma once

#include <optional>

#include "kelcore/UTF16String.h"
#include "model/TitleProperties.h"
#include "nf/BinaryData.h"

namespace Glyphsmith {

// A title as the titler stores it into a clip's media: its text and how it looks.
struct TitleContent {
    kelcore::UTF16String text;
    host::model::TitleProperties properties;
};

// The titler's data form of a title: a line per field, numbers written with '.' whatever the
// process locale.
NF::BinaryData WriteTitleData(TitleContent const& title);
// The title in the data; none when the data is not a title the titler wrote.
std::optional<TitleContent> ReadTitleData(NF::BinaryData const& data);

}  // namespace Glyphsmith
