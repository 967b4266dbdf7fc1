/*
 * Holds text, time and naming helpers for messaging and launching. forwardMessage gives an
 * observer a record of a message and adds its note as an info line, the path;flag;label;value;
 * form that parseInfoLine takes apart. The launch helpers derive names: an instance without a file
 * in the launch folder, and the queue that carries launch parameters.
 */
#include "TressilTalkUtils.h"

#include "TressilTalkConstants.h"
#include "TressilTalkMessage.h"
#include "TressilTalkMessagingServices.h"
#include "TressilTalkPlatformUtils.h"
#include "TressilTalkSpecifier.h"

#include <cmath>
#include <cstring>
#include <ctime>

using VlObjects::SoString;
using VlObjects::TressilTalk;

namespace TressilTalkUtils {

namespace {

const char* const kOptionDelimiters = " =;\"':";
const char* const kLaunchParamsSuffix = "launchparams";
const char* const kMessageRootHeader = "MsgRoot";

bool isOptionDelimiter(char c)
{
    // strchr also finds the terminating zero, so that character is ruled out first.
    return c != '\0' && std::strchr(kOptionDelimiters, c) != nullptr;
}

// The next ";" in [from, end), or null.
const char* nextField(const char* from, const char* end)
{
    return static_cast<const char*>(std::memchr(from, ';', static_cast<std::size_t>(end - from)));
}

}  // namespace

long getTimeSeconds()
{
    // floor rounds down for times before 1970 too: -1500 ms gives -2, where a plain cast would
    // give -1.
    return static_cast<long>(std::floor(getUTCTimeMilliSeconds() / 1000.0));
}

SoString getTimeString(const long* seconds)
{
    const std::time_t when = seconds != nullptr ? static_cast<std::time_t>(*seconds) : static_cast<std::time_t>(getTimeSeconds());
    std::tm local{};
    char text[16] = "";
    if (localtime_r(&when, &local) != nullptr)
        std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return SoString(text);
}

void logText(const SoString&)
{
}

void logMessage(const char*, const TressilTalk::Message&, bool)
{
}

bool forwardMessage(const TressilTalk::Message& message, const SoString& key, const SoString& root, const SoString& note)
{
    using namespace TressilTalkData;
    if (message.mType.compare(kTypeDebug) == 0 || message.mType.compare(kTypeLog) == 0)
        return false;
    if (message.mType.compare(kTypeVorlang) == 0 && message.mBody.length() == 0)
        return false;
    MessagingServices* services = MessagingServices::get();
    if (services == nullptr)
        return false;
    TressilTalk::Message record;
    record.setHeader(kMessageRootHeader, root.text());
    message.appendDiagnostics(record.mBody, root);
    if (note.length() > 0) {
        const long timestamp = message.mTimestamp;
        // Taken apart by parseInfoLine, this gives for serial 7 the path root/msg7, children set,
        // the label msg[12:30:05] and the note as value.
        record.mBody << root << "/msg" << message.mSerialNumber << ";1;msg[" << getTimeString(&timestamp) << "];" << note
                     << ";\n";
    }
    // Starts as a failure, so an observer that leaves it alone does not count as success.
    long result = -1;
    return services->callObserver(key, record, result) && result == 0;
}

SoString getNextAppInstance(const SoString& name)
{
    // The name becomes part of a file path, so separators and ".." are refused with an empty
    // result.
    if (name.length() == 0 || std::strchr(name.text(), '/') != nullptr || std::strstr(name.text(), "..") != nullptr)
        return SoString();
    SoString folder(getLaunchFolderPath());
    folder << getFolderSeparator();
    SoString path(folder);
    path << name;
    if (!fileExists(path))
        return name;
    // With files app and app_1 present the result is app_2. Nothing is created here, so the name
    // is not reserved.
    for (unsigned long n = 1;; ++n) {
        SoString candidate(name);
        candidate << '_' << n;
        path = folder;
        path << candidate;
        if (!fileExists(path))
            return candidate;
    }
}

// Splits at runs of delimiters, quotes included, so a="b c" gives a, b and c. Entries are
// appended, and the count returned includes what out held before.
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
        if (c > start)
            out.append(new SoString(start, c - start));
    }
    return static_cast<int>(out.count());
}

// Null means there is no well-formed line; path and label may be filled by then, while hasChildren
// changes only once its flag is valid.
const char* parseInfoLine(const char* line, SoString& path, SoString& label, SoString& value, bool& hasChildren)
{
    path.assign("");
    label.assign("");
    value.assign("");
    if (line == nullptr)
        return nullptr;
    const char* lineEnd = std::strchr(line, '\n');
    // Without a newline, next is the terminating zero; parsing from there finds no path and
    // returns null, which ends a walk over the lines.
    const char* const next = lineEnd != nullptr ? lineEnd + 1 : line + std::strlen(line);
    if (lineEnd == nullptr)
        lineEnd = next;

    const char* pathEnd = nextField(line, lineEnd);
    if (pathEnd == nullptr || pathEnd == line)
        return nullptr;
    path.assign(line, pathEnd - line);

    const char* flag = pathEnd + 1;
    const char* flagEnd = nextField(flag, lineEnd);
    if (flagEnd == nullptr || flagEnd - flag != 1 || (*flag != '0' && *flag != '1'))
        return nullptr;
    hasChildren = *flag == '1';

    const char* labelStart = flagEnd + 1;
    const char* labelEnd = nextField(labelStart, lineEnd);
    if (labelEnd == nullptr || labelEnd == labelStart)
        return nullptr;
    label.assign(labelStart, labelEnd - labelStart);

    const char* valueStart = labelEnd + 1;
    const char* valueEnd = nextField(valueStart, lineEnd);
    // The closing ";" may be absent, and text after it is ignored.
    value.assign(valueStart, (valueEnd != nullptr ? valueEnd : lineEnd) - valueStart);
    return next;
}

SoString getLaunchMsgQueueName(const SoString& specifier)
{
    // Instance and suffix are dropped, so app_2-3.0#x gives app-3.0#launchparams and the instances
    // of a version share one queue.
    const TressilTalk::Specifier lowered(specifier.text(), false);
    return TressilTalk::Specifier::compose(lowered.appName(), SoString(), lowered.version(), lowered.locale(),
                                           SoString(kLaunchParamsSuffix));
}

}  // namespace TressilTalkUtils
