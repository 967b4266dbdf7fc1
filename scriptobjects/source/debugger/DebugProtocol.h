#pragma once
// The texts of the debugger protocol: the command table, list escaping, header values and
// the reply formats that do not need the backend.
#include "SoString.h"
#include "VlCore/String.h"
#include "VlCore/Variant.h"
#include "VlCore/XML.h"
#include "VlScript/DebugAPI.h"

#include <vector>

namespace VlObjects {
namespace DebugProtocol {

extern const char* const kProtocolVersion;  // "4.5.6"
extern const char* const kMessageType;      // "Debug"

enum CommandID : int {
    kUnknown = 0x1001,
    kGetScript = 0x1002,
    kPutScript = 0x1003,
    kConnect = 0x1004,
    kRunFile = 0x1005,
    kGetInfo = 0x1006,
    kUser = 0x1007,
    kToFront = 0x1008,
    kProfilerData = 0x1009,
    kUseXML = 0x1010,
    kGetPackage = 0x1102,
    kGetTOC = 0x1103,
    kGetScripts = 0x2001,
    kEval = 0x2002,
    kVariables = 0x2003,
    kGetBreakpoints = 0x2101,
    kBreakpoints = 0x2102,
    kGetProperties = 0x2104,
    kEvalXML = 0x2105,
    kSwitchFrame = 0x102,
    kContinue = 0x72,
    kStop = 0x62,
    kHalt = 0x21,
    kStepInto = 0x73,
    kStepOver = 0x6F,
    kStepOut = 0x69,
};

struct CommandRow {
    const char* name;
    int id;
};
extern const CommandRow kCommands[];
extern const long kCommandCount;  // 37

// Exact, case-sensitive lookup in table order; kUnknown for any other name.
int commandID(const SoString& name);
bool isRunCommand(int id);

// Backslash, comma, line feed and NUL escaped for a comma-separated list ("\\", "\,", "\n", "\0").
SoString escapeList(const SoString& text);
// A header value never carries a raw line end or a NUL: CR becomes "\r", LF "\n" and NUL "\0"
// (two characters each).
SoString headerValue(const SoString& text);
// A message body as the wire can carry it: every NUL written as "\0", the rest unchanged.
SoString wireBody(const SoString& text);
// Decimal integer; missing or non-numeric is 0.
long parseNumber(const SoString& text);

// Cut to max UTF-16 units plus "..." when longer; a surrogate pair is never split.
VlCore::String cutText(const VlCore::String& text, std::size_t max = 60000);
// "type,text" for an eval result, the text cut and escaped.
SoString evalReply(const VlCore::Variant& value);

// "4.5.6", a line feed, the command names joined by ",", a line feed.
SoString infoText();

// Adds the text as CDATA sections, cut after the "]]" of every "]]>".
void addCDATA(VlCore::XML& element, const VlCore::String& text);

// One line per record: "line,us,calls", then ",function" when it has one, then the script name
// when it differs from the previous record's (after an extra comma without a function).
SoString profileLines(const std::vector<VlScript::ProfilerData>& records);

// The Variables reply of a <properties> answer: "type,name,text" lines, ",true" when read-only.
SoString variablesReply(const VlCore::XML& properties);

// UTF-8 and back.
SoString toSo(const VlCore::String& text);
VlCore::String fromSo(const SoString& text);

}  // namespace DebugProtocol
}  // namespace VlObjects
