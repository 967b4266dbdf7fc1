// A title template file of the simulated host: the title it makes, read like a project file.
#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "model/TitleProperties.h"

namespace host::model {

// What a title template makes: a title clip of that name, text, look and length. The file is a
// JSON document ("format": "vn-title-template", "version": 1) with a `text`, and optionally a
// `name`, a `duration` in ticks and a `titleStyle` as in a project file.
struct TitleTemplate {
    static constexpr char kFormatName[] = "vn-title-template";
    static constexpr std::int64_t kDefaultSeconds = 5;

    kelcore::UTF16String name;
    kelcore::UTF16String text;
    TitleProperties properties;
    std::int64_t duration = 0;
};

}  // namespace host::model
