/*
 * Helpers that report messages to observers, pick a free instance name and split option text.
 * Reporting goes through the MessagingServices instance, which may be absent; forwardMessage
 * builds a record only once an observer is known, and reportHandlerFailure logs first and then
 * uses the same path.
 */
#include "TressilTalkUtils.h"

#include "TressilTalkClock.h"
#include "TressilTalkConstants.h"
#include "TressilTalkMessage.h"
#include "TressilTalkMessagingServices.h"
#include "TressilTalkPlatformUtils.h"
#include "TressilTalkSpecifier.h"

#include <cstring>

using VlObjects::SoString;
using VlObjects::TressilTalk;

namespace TressilTalkUtils {

namespace {

const char* const kOptionDelimiters = " =;\"':";
const char* const kMessageRootHeader = "MsgRoot";

bool isOptionDelimiter(char c)
{
    // strchr also matches the terminating null, so without the first test a null character would
    // count as a delimiter.
    return c != '\0' && std::strchr(kOptionDelimiters, c) != nullptr;
}

}  // namespace

bool forwardMessage(
    const TressilTalk::Message& message, const SoString& key, const SoString& root, const SoString& note)
{
    using namespace TressilTalkData;
    // Forwarded records travel as Debug messages themselves; recording those again could go on
    // without end.
    if (message.mType.compare(kTypeDebug) == 0 || message.mType.compare(kTypeLog) == 0)
        return false;
    if (message.mType.compare(kTypeVorlang) == 0 && message.mBody.length() == 0)
        return false;
    MessagingServices* services = MessagingServices::get();
    // Records are built for every queue and dispatch event: only when someone reads them.
    if (services == nullptr || !services->hasObserver(key))
        return false;
    TressilTalk::Message record;
    record.setHeader(kMessageRootHeader, root.text());
    message.appendDiagnostics(record.mBody, root);
    if (note.length() > 0) {
        const long timestamp = message.mTimestamp;
        // With root "/app", serial number 7 and the note "late", the extra line is
        // "/app/msg7;1;msg[time];late;".
        record.mBody << root << "/msg" << message.mSerialNumber << ";1;msg[" << getTimeString(&timestamp) << "];"
                     << note << ";\n";
    }
    // Starting at -1 means that an observer which sets no result does not count as having taken
    // the record.
    long result = -1;
    return services->callObserver(key, record, result) && result == 0;
}

// Looks at the key only, so forwardMessage may still refuse a message for its type or empty body.
bool isObserved(const SoString& key)
{
    TressilTalkUtils::MessagingServices* services = TressilTalkUtils::MessagingServices::get();
    return services != nullptr && services->hasObserver(key);
}

void reportHandlerFailure(const TressilTalk::Message& message, const SoString& root, const char* what)
{
    SoString note("handler threw: ");
    note << (what != nullptr ? what : "unknown exception");
    SoString line(note);
    line << " (" << message.mType << " message " << message.mSerialNumber << ")";
    logText(line);
    // Nobody may be observing errors; the log line above is then the only trace.
    (void)forwardMessage(message, SoString(TressilTalkData::kPingFwdErrors), root, note);
}

SoString getNextAppInstance(const SoString& name)
{
    if (name.length() == 0 || std::strchr(name.text(), '/') != nullptr || std::strstr(name.text(), "..") != nullptr)
        return SoString();
    SoString folder(getLaunchFolderPath());
    folder << getFolderSeparator();
    SoString path(folder);
    path << name;
    if (!fileExists(path))
        return name;
    // With "app" and "app_1" present the answer is "app_2". No file is created here, so a repeated
    // call gives the same name until one exists.
    for (unsigned long n = 1;; ++n) {
        // Each pass starts again from the plain name; otherwise the numbers would pile up as
        // "app_1_2".
        SoString candidate(name);
        candidate << '_' << n;
        path = folder;
        path << candidate;
        if (!fileExists(path))
            return candidate;
    }
}

// Quotes only separate and do not group: "a='x y'" yields a, x and y.
int parseOptions(const SoString& text, VlObjects::SoVector<SoString>& out)
{
    const char* c = text.text();
    const char* const end = c + text.length();
    while (c < end) {
        while (c < end && isOptionDelimiter(*c))
            ++c;
        const char* start = c;
        while (c < end && !isOptionDelimiter(*c))
            ++c;
        // Trailing delimiters leave an empty piece at the end, which is dropped here.
        if (c > start)
            out.append(new SoString(start, c - start));
    }
    return static_cast<int>(out.count());
}

}  // namespace TressilTalkUtils
