#pragma once

#include "kelcore/UTF16String.h"

namespace NQL {

// Adds the title of the template file at the path (model/TitleTemplate.h) as host::Titles::Add
// does: at the playhead of the active sequence, opened in the titler. False, with nothing
// changed, when the file is missing, unreadable or no title template, or there is no active
// sequence. The path is only ever opened as a regular file.
bool ApplyTitleTemplate(kelcore::UTF16String const& path);

}  // namespace NQL
