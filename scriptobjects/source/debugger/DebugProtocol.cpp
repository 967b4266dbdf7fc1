#include "DebugProtocol.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace VlObjects {
namespace DebugProtocol {

const char* const kProtocolVersion = "4.5.6";
const char* const kMessageType = "Debug";

const CommandRow kCommands[] = {
    {"GetScript", kGetScript},
    {"PutScript", kPutScript},
    {"Connect", kConnect},
    {"RunFile", kRunFile},
    {"GetInfo", kGetInfo},
    {"User", kUser},
    {"ToFront", kToFront},
    {"ProfilerData", kProfilerData},
    {"UseXML", kUseXML},
    {"get-script", kGetScript},
    {"put-script", kPutScript},
    {"connect", kConnect},
    {"execute", kRunFile},
    {"GetTOC", kGetTOC},
    {"get-package", kGetPackage},
    {"GetClassInfo", kGetPackage},
    {"GetScripts", kGetScripts},
    {"Eval", kEval},
    {"Variables", kVariables},
    {"get-scripts", kGetScripts},
    {"get-breakpoints", kGetBreakpoints},
    {"breakpoints", kBreakpoints},
    {"get-properties", kGetProperties},
    {"eval", kEvalXML},
    {"SwitchFrame", kSwitchFrame},
    {"Continue", kContinue},
    {"Stop", kStop},
    {"Halt", kHalt},
    {"StepInto", kStepInto},
    {"StepOver", kStepOver},
    {"StepOut", kStepOut},
    {"continue", kContinue},
    {"break", kStop},
    {"halt", kHalt},
    {"stepinto", kStepInto},
    {"stepover", kStepOver},
    {"stepout", kStepOut},
};
const long kCommandCount = sizeof kCommands / sizeof kCommands[0];

int commandID(const SoString& name)
{
    for (const CommandRow& row : kCommands)
        if (name.compare(row.name) == 0)
            return row.id;
    return kUnknown;
}

bool isRunCommand(int id)
{
    switch (id) {
    case kHalt:
    case kStop:
    case kStepOut:
    case kStepOver:
    case kContinue:
    case kStepInto:
        return true;
    default:
        return false;
    }
}

namespace {

struct Escape {
    char character;
    const char* written;
};

// The text with each character of the table written as the table says.
template <std::size_t N>
SoString escaped(const SoString& text, const Escape (&table)[N])
{
    SoString out;
    for (long i = 0; i < text.length(); ++i) {
        const char c = text.text()[i];
        const Escape* row
            = std::find_if(std::begin(table), std::end(table), [c](const Escape& e) { return e.character == c; });
        if (row != std::end(table))
            out << row->written;
        else
            out << c;
    }
    return out;
}

const Escape kListEscapes[] = {{'\\', "\\\\"}, {',', "\\,"}, {'\n', "\\n"}, {'\0', "\\0"}};
const Escape kHeaderEscapes[] = {{'\n', "\\n"}, {'\r', "\\r"}, {'\0', "\\0"}};
const Escape kBodyEscapes[] = {{'\0', "\\0"}};

}  // namespace

SoString escapeList(const SoString& text)
{
    return escaped(text, kListEscapes);
}

SoString headerValue(const SoString& text)
{
    return escaped(text, kHeaderEscapes);
}

SoString wireBody(const SoString& text)
{
    if (std::memchr(text.text(), '\0', static_cast<std::size_t>(text.length())) == nullptr)
        return text;
    return escaped(text, kBodyEscapes);
}

long parseNumber(const SoString& text)
{
    const char* start = text.text();
    char* end = nullptr;
    const long value = std::strtol(start, &end, 10);
    return end != start ? value : 0;
}

VlCore::String cutText(const VlCore::String& text, std::size_t max)
{
    if (text.length() <= max)
        return text;
    std::size_t cut = max;
    // A high surrogate at the end would lose its partner.
    if (cut > 0 && text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF)
        --cut;
    return VlCore::String(text.str().substr(0, cut)) + VlCore::String("...");
}

SoString evalReply(const VlCore::Variant& value)
{
    SoString type;
    switch (value.getType()) {
    case VlCore::Variant::kUndefined:
        type.assign("undefined");
        break;
    case VlCore::Variant::kNull:
        type.assign("null");
        break;
    case VlCore::Variant::kBool:
        type.assign("boolean");
        break;
    case VlCore::Variant::kNumber:
        type.assign("number");
        break;
    case VlCore::Variant::kString:
        type.assign("string");
        break;
    case VlCore::Variant::kLiveObject: {
        VlCore::LiveObject* object = value.getLiveObject();
        if (!value.isValidObject())
            type.assign("invalid ");
        type << toSo(object ? value.doToString(10) : VlCore::String());
        break;
    }
    default:
        type = toSo(value.doToString(10));
        break;
    }
    SoString out(type);
    out << "," << escapeList(toSo(cutText(value.toString())));
    return out;
}

SoString infoText()
{
    SoString out(kProtocolVersion);
    out << "\n";
    for (long i = 0; i < kCommandCount; ++i) {
        if (i > 0)
            out << ",";
        out << kCommands[i].name;
    }
    out << "\n";
    return out;
}

void addCDATA(VlCore::XML& element, const VlCore::String& text)
{
    const std::u16string& units = text.str();
    std::size_t from = 0;
    while (true) {
        const std::size_t hit = units.find(u"]]>", from);
        if (hit == std::u16string::npos) {
            element.addText(VlCore::String(units.substr(from)), true);
            return;
        }
        element.addText(VlCore::String(units.substr(from, hit + 2 - from)), true);
        from = hit + 2;
    }
}

SoString profileLines(const std::vector<VlScript::ProfilerData>& records)
{
    SoString out;
    const VlCore::String* previous = nullptr;
    for (const VlScript::ProfilerData& record : records) {
        char numbers[96];
        std::snprintf(numbers, sizeof numbers, "%lu,%.0lf,%lu", static_cast<unsigned long>(record.line),
            static_cast<double>(record.microseconds), static_cast<unsigned long>(record.calls));
        out << numbers;
        const bool named = !record.function.empty();
        if (named)
            out << "," << escapeList(toSo(record.function));
        if (previous == nullptr || *previous != record.script) {
            if (!named)
                out << ",";
            out << "," << escapeList(toSo(record.script));
        }
        previous = &record.script;
        out << "\n";
    }
    return out;
}

SoString variablesReply(const VlCore::XML& properties)
{
    SoString out;
    for (const VlCore::XML* child : properties.elements()) {
        out << toSo(child->getAttribute(VlCore::String("type"))) << ",";
        out << escapeList(toSo(child->getAttribute(VlCore::String("name")))) << ",";
        out << escapeList(toSo(child->getText()));
        if (child->getAttribute(VlCore::String("readonly")) == VlCore::String("true"))
            out << ",true";
        out << "\n";
    }
    return out;
}

SoString toSo(const VlCore::String& text)
{
    const std::string bytes = text.encode();
    return SoString(bytes.data(), static_cast<long>(bytes.size()));
}

VlCore::String fromSo(const SoString& text)
{
    VlCore::String out;
    out.decode(text.text(), static_cast<std::size_t>(text.length()));
    return out;
}

}  // namespace DebugProtocol
}  // namespace VlObjects
