/*
 * Keeps one process-wide repository behind a single reference that the initialize and terminate
 * calls fill and empty. Callers fetch a counted reference to it and add, read or delete records by
 * key; storing under a used key replaces the earlier record.
 */
#include "lt/ScriptActions/AutomationDataRepository.h"

#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"

namespace LT::ScriptActions {
namespace {

AutomationDataRepositoryRef& Current()
{
    // Allocated once and not deleted, so no static destructor releases the repository while the
    // process exits.
    static AutomationDataRepositoryRef* current = new AutomationDataRepositoryRef;
    return *current;
}

void Record(char const* call, kelcore::UTF16String const& key)
{
    host::HostLog::Instance().Record(call, {kelcore::utility::UTF16toStdString(key)});
}

}  // namespace

void AutomationDataRepository::AddItem(kelcore::UTF16String const& key, AutomationDataRef const& record)
{
    Record("LT::ScriptActions::AutomationDataRepository::AddItem", key);
    mItems[key] = record;
}

AutomationDataRef AutomationDataRepository::GetItem(kelcore::UTF16String const& key) const
{
    // Uses find because operator[] would insert an empty entry for a missing key.
    auto const found = mItems.find(key);
    return found == mItems.end() ? AutomationDataRef() : found->second;
}

bool AutomationDataRepository::DeleteItem(kelcore::UTF16String const& key)
{
    Record("LT::ScriptActions::AutomationDataRepository::DeleteItem", key);
    auto const found = mItems.find(key);
    if (found == mItems.end())
        return false;
    // The record may run code of its own when it goes; the map no longer holds it by then.
    AutomationDataRef const dropped = std::move(found->second);
    mItems.erase(found);
    return true;
}

void InitializeAutomationDataRepository()
{
    host::HostLog::Instance().Record("LT::ScriptActions::InitializeAutomationDataRepository");
    if (Current().IsNull())
        Current().Reset(new AutomationDataRepository);
}

void TerminateAutomationDataRepository()
{
    host::HostLog::Instance().Record("LT::ScriptActions::TerminateAutomationDataRepository");
    // The global reference is emptied before ending lets go, so code run by a dying record already
    // finds no repository.
    AutomationDataRepositoryRef const ending = std::move(Current());
    Current().Reset();
}

AutomationDataRepositoryRef GetAutomationDataRepository()
{
    return Current();
}

}  // namespace LT::ScriptActions
