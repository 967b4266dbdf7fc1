/*
 * Finds the title's text chain and selects its text, working on the TitlerHost session. Unknown
 * triggers and paths are logged and otherwise have no effect.
 */
#include "glyphsmith/RXQ.h"

#include <cstring>
#include <string>

#include "base/HostLog.h"
#include "glyphsmith/TitlerHost.h"

namespace RXQ {
namespace {

constexpr char const* kSelectTrigger = "layout/actions/select";
constexpr char const* kAllText = "all text";

// Building a std::string from a null pointer is undefined, so null is read as an empty text.
std::string TextOf(char const* text)
{
    return text ? text : "";
}

}  // namespace

void FireTrigger(Inscriber::Structure* structure, char const* trigger, char const* argument)
{
    host::HostLog::Instance().Record(
        "RXQ::FireTrigger", {structure ? structure->Path() : std::string("layout"), TextOf(trigger), TextOf(argument)});
    host::model::TitlerSession* const session = host::TitlerHost::Instance().EditSession();
    // A title without a text chain has nothing to select, so the flag becomes false there.
    if (session && !structure && TextOf(trigger) == kSelectTrigger && TextOf(argument) == kAllText)
        session->allTextSelected = session->hasTextChain;
}

Inscriber::Structure* GetStructureFromPath(Inscriber::Structure* from, char const* path)
{
    host::HostLog::Instance().Record("RXQ::GetStructureFromPath", {TextOf(path)});
    host::model::TitlerSession const* const session = host::TitlerHost::Instance().Session();
    if (from || !session || !session->hasTextChain || TextOf(path) != Inscriber::kTextChainPath)
        return nullptr;
    // path cannot be null here, since it equalled the text chain's path. The count starts at 0, so
    // AddRef creates the one reference the caller must release.
    auto* const structure = new Inscriber::Structure(path);
    structure->AddRef();
    return structure;
}

}  // namespace RXQ
