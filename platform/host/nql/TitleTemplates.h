#pragma once

#include "kelcore/UTF16String.h"

namespace NQL {

// Applies the title template file at the path at the current time of the shown sequence;
// false when there is no such file. The path is only ever opened as a file.
bool ApplyTitleTemplate(kelcore::UTF16String const& path);

}  // namespace NQL
