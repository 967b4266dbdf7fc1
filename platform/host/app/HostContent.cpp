/*
 * Keeps two lists of names in one process-wide record and copies them on demand into list records
 * of the automation data repository. Reset restores the default names and installs the command
 * reaction that fills the template list.
 */
#include "app/HostContent.h"

#include "base/Reactions.h"
#include "lt/ScriptActions/AutomationDataRepository.h"
#include "lt/ScriptActions/ItemsList.h"
#include "lt/ScriptActions/TypeKeys.h"

namespace host {
namespace {

// The UI command that shows the DVD menu templates.
constexpr std::int32_t kShowDVDTemplatesCommand = 1909;

struct Content {
    std::vector<kelcore::UTF16String> dvdTemplates;
    std::vector<kelcore::UTF16String> clipArts;
};

Content& TheContent()
{
    static auto* content = new Content;
    return *content;
}

}  // namespace

// Refers to the stored list itself: a later SetDVDTemplates or Reset changes what the caller sees
// and ends its iterators.
std::vector<kelcore::UTF16String> const& HostContent::DVDTemplates()
{
    return TheContent().dvdTemplates;
}

std::vector<kelcore::UTF16String> const& HostContent::ClipArts()
{
    return TheContent().clipArts;
}

void HostContent::SetDVDTemplates(std::vector<kelcore::UTF16String> names)
{
    TheContent().dvdTemplates = std::move(names);
}

void HostContent::SetClipArts(std::vector<kelcore::UTF16String> names)
{
    TheContent().clipArts = std::move(names);
}

void HostContent::Reset()
{
    TheContent().dvdTemplates = {u"Birthday", u"Holiday", u"Wedding"};
    TheContent().clipArts = {u"Balloons", u"Star", u"Thought Bubble"};
    Reactions::Command show;
    // The names are read when the command arrives, so those set after Reset are the ones shown.
    show.effect = [] { FillList(LT::ScriptActions::typeDVDTemplatesList, DVDTemplates()); };
    Reactions::Instance().OnCommand(kShowDVDTemplatesCommand, show);
}

// Returns quietly when there is no repository or when the item under the key is not an ItemsList;
// callers get no sign of it.
void HostContent::FillList(kelcore::UTF16String const& key, std::vector<kelcore::UTF16String> const& names)
{
    LT::ScriptActions::AutomationDataRepositoryRef const repository = LT::ScriptActions::GetAutomationDataRepository();
    if (!repository)
        return;
    if (auto const list = kelcore::classref::QueryInterfaceRef<LT::ScriptActions::ItemsList>(repository->GetItem(key)))
        list->SetItems(names);
}

}  // namespace host
