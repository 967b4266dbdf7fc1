/*
 * Answers message boxes without showing them: each call is recorded, then goes to the installed
 * callback or falls back to the default result. The callback is one process-wide slot that starts
 * empty.
 */
#include "tvn/MessageBox.h"

#include <string>

#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"

namespace TVN {
namespace {

MessageBoxCallback& Callback()
{
    static MessageBoxCallback* callback = new MessageBoxCallback;
    return *callback;
}

}  // namespace

void SetMessageBoxCallback(MessageBoxCallback callback)
{
    Callback() = std::move(callback);
}

MessageBoxResult MessageBox(kelcore::UTF16String const& text, kelcore::UTF16String const& title, MessageBoxFlags flags,
    MessageBoxIcon icon, MessageBoxResult defaultResult, kelcore::UTF16String const& button1,
    kelcore::UTF16String const& button2, kelcore::UTF16String const& button3)
{
    using kelcore::utility::UTF16toStdString;
    host::HostLog::Instance().Record("TVN::MessageBox",
        {UTF16toStdString(text), UTF16toStdString(title), std::to_string(flags), std::to_string(icon),
            std::to_string(defaultResult), UTF16toStdString(button1), UTF16toStdString(button2),
            UTF16toStdString(button3)});
    // Called through a copy, so a callback that replaces or removes itself does not destroy the
    // function still running.
    MessageBoxCallback const callback = Callback();
    if (!callback)
        return defaultResult;
    // The button texts reach only the log; the callback gets the default result as unsigned, and
    // its answer is converted back without a range check.
    return static_cast<MessageBoxResult>(
        callback(flags, UTF16toStdString(text), UTF16toStdString(title), icon, static_cast<unsigned>(defaultResult)));
}

}  // namespace TVN
