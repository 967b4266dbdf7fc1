/*
 * Gives scripts two read-only properties over a status and a message fixed at construction. The
 * binders have static lifetime because the shared items keep their addresses.
 */
#include "ResultObject.h"

#include "MemberBinders.h"
#include "SharedRowSet.h"
#include "kelcore/utility/StringConversion.h"

namespace KVR::DOM {

using kelcore::utility::AsciiToUTF16;

namespace {

// The rows every result object shares.
auto const kStatus = KVR::Engine::Property<&ResultObject::GetStatus>();
auto const kInfo = KVR::Engine::Property<&ResultObject::GetInfoString>();

KVR::Engine::SharedRowSet::Items MakeRows(void const*)
{
    // The lengths leave out the terminator: 4 for "bool", 6 for "string".
    return {KVR::Engine::SharedItem<ResultObject>(AsciiToUTF16("bool", 4), kStatus),
        KVR::Engine::SharedItem<ResultObject>(AsciiToUTF16("string", 6), kInfo)};
}

}  // namespace

ResultObject::ResultObject(bool status, kelcore::UTF16String const& info) : mStatus(status), mInfo(info)
{
    RegisterRowTable(&kStatus, &MakeRows);
}

ResultObject::~ResultObject() = default;

}  // namespace KVR::DOM
