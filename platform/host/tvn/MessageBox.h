#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "kelcore/UTF16String.h"

namespace TVN {

using MessageBoxFlags = std::uint32_t;
using MessageBoxIcon = std::uint32_t;
using MessageBoxResult = std::int32_t;

// A modal message box. This host shows nothing: the call is recorded in the host log with its
// arguments (numbers in decimal) and answers as if the user took the default button, or as the
// message-box callback answers when one is installed.
MessageBoxResult MessageBox(kelcore::UTF16String const& text, kelcore::UTF16String const& title, MessageBoxFlags flags,
    MessageBoxIcon icon, MessageBoxResult defaultResult, kelcore::UTF16String const& button1,
    kelcore::UTF16String const& button2, kelcore::UTF16String const& button3);

// What answers message boxes in place of the user: (flags, text, title, icon, default button)
// with the texts in UTF-8, giving the box's result. An empty function removes it.
using MessageBoxCallback = std::function<unsigned(unsigned, std::string, std::string, unsigned, unsigned)>;
void SetMessageBoxCallback(MessageBoxCallback callback);

}  // namespace TVN
