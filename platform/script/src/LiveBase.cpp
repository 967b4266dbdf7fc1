/*
 * Answers name, id and flag lookups from the object's property table. Without a table or a match,
 * name and id lookups return 2 and flags read as zero.
 */
#include "VlCore/LiveBase.h"
#include "VlCore/LivePropertyManager.h"
#include <atomic>

namespace VlCore {

LiveBase::LiveBase() = default;
LiveBase::~LiveBase() = default;

int LiveBase::getIDForName(String const& name, std::int32_t& id)
{
    return mProperties ? mProperties->getIDForName(name, id) : 2;
}

int LiveBase::getNameForID(std::int32_t id, String& name)
{
    return mProperties ? mProperties->getNameForID(id, name) : 2;
}

std::uint32_t LiveBase::getFlagsForID(std::int32_t id) const
{
    auto const* entry = mProperties ? mProperties->findByID(id) : nullptr;
    return entry ? entry->flags : 0;
}

std::int32_t LiveBase::getNextID()
{
    // Run-time ids live above the four-character codes of static tables.
    static std::atomic<std::int32_t> next {0x7F000000};
    // The atomic step keeps two threads from getting the same id.
    return next.fetch_add(1);
}

}  // namespace VlCore
