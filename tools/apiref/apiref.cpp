// apiref: writes the scripting API reference (docs/API.md) from the member rows themselves: the
// automation objects' property tables and every row table of the object model, with each
// member's kind, its arguments' names, kinds and defaults, and its result's kind.
//
//   apiref                 prints the page
//   apiref --write FILE    writes it to FILE
//   apiref --check FILE    exit status 0 when FILE holds the page as it would be written and every
//                          row names its parameters, else 1
//
// scripts/api-reference.sh builds it and writes docs/API.md.
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ApplicationLiveObject.h"
#include "DocumentLiveObject.h"
#include "GlobalLiveComponent.h"
#include "DOM/RowCatalogue.h"
#include "VlCore/LivePropertyInfo.h"

namespace {

char const kRegenerate[] = "scripts/api-reference.sh";

struct AutomationObject {
    char const* scriptName;
    char const* what;
    VlCore::LivePropertyInfo const* rows;
    char const* (*argumentsOf)(std::int32_t id);
};

AutomationObject const kAutomationObjects[] = {
    {"(global)", "The functions and objects of the main engine's global scope", VN::globalProperties,
        &VN::GlobalLiveComponent::ArgumentsOf},
    {"app", "The application", VN::applicationProperties, &VN::ApplicationLiveObject::ArgumentsOf},
    {"document", "The open document", VN::documentProperties, &VN::DocumentLiveObject::ArgumentsOf},
};

char const* KindOf(std::uint32_t flags)
{
    switch (flags & VlCore::kLiveKindMask) {
    case VlCore::kLiveMethod:
        return "method";
    case VlCore::kLiveReadWrite:
        return "property";
    default:
        return "read-only property";
    }
}

void WriteAutomation(std::ostream& out)
{
    out << "## Automation objects\n\n"
           "Their members read their arguments themselves: a method that \"needs N\" arguments answers\n"
           "a call with fewer by its result text and does nothing else. The type column is the\n"
           "table's own text for the member, empty where it gives none.\n\n";
    for (AutomationObject const& object : kAutomationObjects) {
        out << "### " << object.scriptName << "\n\n"
            << object.what << ".\n\n"
            << "| Member | Kind | Arguments | Type |\n|---|---|---|---|\n";
        for (VlCore::LivePropertyInfo const* row = object.rows; row->name; ++row) {
            bool const isMethod = (row->flags & VlCore::kLiveKindMask) == VlCore::kLiveMethod;
            char const* const arguments = isMethod ? object.argumentsOf(row->id) : nullptr;
            out << "| `" << row->name << "` | " << KindOf(row->flags) << " | "
                << (arguments         ? arguments
                           : isMethod ? "none (runs nothing)"
                                      : "")
                << " | " << (row->type ? row->type : "") << " |\n";
        }
        out << "\n";
    }
}

std::string Arguments(KVR::DOM::CataloguedRow const& row)
{
    std::string text;
    for (std::size_t i = 0; i < row.description.parameters.size(); ++i) {
        auto const& parameter = row.description.parameters[i];
        if (i)
            text += ", ";
        std::string const& name = row.parameterNames[i];
        text += "`" + (name.empty() ? "argument" + std::to_string(i + 1) : name) + "`: " + parameter.type;
        if (parameter.hasDefault)
            text += " = " + parameter.defaultText;
    }
    return text.empty() ? "none" : text;
}

std::string Escaped(std::string text)
{
    std::string out;
    for (char const c : text) {
        if (c == '|')
            out += "\\|";
        else
            out += c;
    }
    return out;
}

void WriteObjectModel(std::ostream& out)
{
    out << "## Object model\n\n"
           "Everything below `kod`, by native class. Arguments left out take their default; an\n"
           "argument without one must be given. A wrong or missing argument fails the call with\n"
           "error 20 (\"Bad argument list\"), and the host log says which member and which argument.\n"
           "Some members are registered only on some objects of a class (audio tracks, clip items,\n"
           "title items, ...). Properties are read-only.\n\n";
    // By class, each member once, in the order of its class's tables.
    std::map<std::string, std::vector<KVR::DOM::CataloguedRow>> classes;
    std::map<std::string, std::set<std::string>> seen;
    for (KVR::DOM::CataloguedRow const& row : KVR::DOM::RowCatalogue::Rows()) {
        std::string const key = row.name + "\n" + Arguments(row) + "\n" + row.description.result;
        if (seen[row.className].insert(key).second)
            classes[row.className].push_back(row);
    }
    for (auto const& [name, rows] : classes) {
        out << "### " << name << "\n\n| Member | Kind | Arguments | Result |\n|---|---|---|---|\n";
        for (KVR::DOM::CataloguedRow const& row : rows)
            out << "| `" << row.name << "` | " << (row.isMethod ? "method" : "property") << " | "
                << (row.isMethod ? Escaped(Arguments(row)) : "") << " | " << row.description.result << " |\n";
        out << "\n";
    }
}

std::string Page()
{
    std::ostringstream out;
    out << "# Scripting API reference\n\n"
           "Written by `tools/apiref` from the member rows the binding engine runs; do not edit it by\n"
           "hand: `"
        << kRegenerate
        << "` writes it again, and `./test.sh` fails while it differs.\n\n"
           "Kinds: `boolean`, `int` (a whole number), `uint` (a number from -2147483648 to 4294967295,\n"
           "negative ones wrapping), `number`, `string`, `object` (an object of the object model),\n"
           "and lists of them (`string[]`: a list, or a single value for a list of one).\n\n";
    WriteAutomation(out);
    WriteObjectModel(out);
    return out.str();
}

// Rows whose parameters have no names: the reference would show "argument1" and the host log's
// errors would not name them. Each row gives its names: Parameters(u"index").
std::vector<std::string> UnnamedParameters()
{
    std::vector<std::string> unnamed;
    for (KVR::DOM::CataloguedRow const& row : KVR::DOM::RowCatalogue::Rows()) {
        for (std::string const& name : row.parameterNames) {
            if (name.empty()) {
                unnamed.push_back(row.className + "::" + row.name);
                break;
            }
        }
    }
    return unnamed;
}

int Usage()
{
    std::cerr << "usage: apiref [--write FILE | --check FILE]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string const page = Page();
    if (argc == 1) {
        std::cout << page;
        return 0;
    }
    if (argc != 3)
        return Usage();
    if (std::strcmp(argv[1], "--write") == 0) {
        std::ofstream file(argv[2], std::ios::binary);
        file << page;
        return file.good() ? 0 : 1;
    }
    if (std::strcmp(argv[1], "--check") == 0) {
        std::vector<std::string> const unnamed = UnnamedParameters();
        for (std::string const& row : unnamed)
            std::cerr << "apiref: the row of " << row << " names no parameters: give it Parameters(u\"...\", ...)\n";
        if (!unnamed.empty())
            return 1;
        std::ifstream file(argv[2], std::ios::binary);
        std::ostringstream committed;
        committed << file.rdbuf();
        if (committed.str() == page)
            return 0;
        std::cerr << "apiref: " << argv[2] << " differs from the member rows; " << kRegenerate << " writes it again\n";
        return 1;
    }
    return Usage();
}
