/*
 * Supplies the shared counting and interface lookup of the sharing records, and the setup of the
 * export preferences. ShareRecord does the common work, and each concrete record passes its own
 * identifier to Answer and names its own type key.
 */
#include "lt/ScriptActions/ExportRecords.h"

#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/ScriptActions/TypeKeys.h"

namespace LT::ScriptActions {

void ShareRecord::AddRef() const
{
    mRefCount.fetch_add(1, std::memory_order_relaxed);
}

void ShareRecord::Release() const
{
    // The previous count is returned, so 1 marks the last reference; the virtual destructor then
    // destroys the concrete record.
    if (mRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

ShareRecord::operator kelcore::classref::InterfaceRef<kelcore::classref::Unknown>()
{
    return kelcore::classref::InterfaceRef<kelcore::classref::Unknown>(this);
}

kelcore::Result ShareRecord::Answer(
    kelcore::classref::InterfaceID const& wanted, kelcore::classref::InterfaceID const& own, void** out)
{
    // A record answers to its own identifier and to the general AutomationData one; for others the
    // out pointer is set to null.
    bool const known = wanted == own || wanted == AutomationData::kInterfaceID;
    *out = known ? this : nullptr;
    return known ? 0 : kelcore::classref::kResult_NoSuchInterface;
}

kelcore::Result ExportPreferences::QueryMap(kelcore::classref::InterfaceID const& interfaceID, void** out)
{
    return Answer(interfaceID, kInterfaceID, out);
}

kelcore::UTF16String ExportPreferences::GetType() const
{
    return typeExportPreferences;
}

void ExportPreferences::SetUpExportPreferences(kelcore::UTF16String first, kelcore::UTF16String second, bool overwrite)
{
    // Logged before the moves below, which leave first and second without dependable content.
    host::HostLog::Instance().Record("LT::ScriptActions::ExportPreferences::SetUpExportPreferences",
        {kelcore::utility::UTF16toStdString(first), kelcore::utility::UTF16toStdString(second),
            overwrite ? "true" : "false"});
    mFirstText = std::move(first);
    mSecondText = std::move(second);
    mOverwrite = overwrite;
    // Set by both overloads. This one leaves mBurnTo and mNumber alone, so on a new record they
    // stay kBurnTo_Disc and 0.
    mSetUp = true;
}

void ExportPreferences::SetUpExportPreferences(
    DiscPlan::BurnToType burnTo, kelcore::UTF16String text, int number, bool overwrite)
{
    // The target is logged as its number, so kBurnTo_Folder appears as "1".
    host::HostLog::Instance().Record("LT::ScriptActions::ExportPreferences::SetUpExportPreferences",
        {std::to_string(burnTo), kelcore::utility::UTF16toStdString(text), std::to_string(number),
            overwrite ? "true" : "false"});
    mBurnTo = burnTo;
    // The disc text shares the field of the device's first text; mSecondText keeps its earlier
    // value.
    mFirstText = std::move(text);
    mNumber = number;
    mOverwrite = overwrite;
    mSetUp = true;
}

kelcore::Result BurnProperties::QueryMap(kelcore::classref::InterfaceID const& interfaceID, void** out)
{
    return Answer(interfaceID, kInterfaceID, out);
}

kelcore::UTF16String BurnProperties::GetType() const
{
    return typeBurnProperties;
}

}  // namespace LT::ScriptActions
