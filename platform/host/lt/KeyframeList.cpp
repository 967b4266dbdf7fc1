/*
 * Implements a keyframe record whose equality and hash both rest on its time and type code.
 */
#include "lt/KeyframeList.h"

#include <cstring>

namespace LT {

ListedKeyframe::ListedKeyframe(kelmediatypes::TickTime time, std::int32_t type) : mType(type)
{
    // mTime belongs to the base class, so it cannot go in the initializer list.
    mTime = time;
}

bool ListedKeyframe::Compare(NF::KeyframeBase const& other) const
{
    return other.GetType() == mType && other.mTime == mTime;
}

kelcore::utility::Guid ListedKeyframe::HashKeyFrame() const
{
    // Zero-filled first, so bytes that neither copy reaches are the same in every hash.
    kelcore::utility::Guid::Bytes bytes {};
    std::int64_t const ticks = mTime.GetTicks();
    std::memcpy(bytes.data(), &ticks, sizeof ticks);
    std::memcpy(bytes.data() + sizeof ticks, &mType, sizeof mType);
    return kelcore::utility::Guid(bytes);
}

}  // namespace LT
