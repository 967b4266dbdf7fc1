#pragma once

#include <cstddef>

#include "kelcore/UTF16String.h"
#include "model/EntryId.h"
#include "model/HostModel.h"
#include "model/TitleProperties.h"

namespace host::model {

// Stores a title's text and look into one media of a clip, as one undoable edit (none when
// they are stored already). False, and nothing changed, when the open project has no such
// title media.
bool StoreTitle(HostModel& model, EntryId clip, std::size_t media, kelcore::UTF16String const& text,
    TitleProperties const& properties);

}  // namespace host::model
