#pragma once

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "nf/KeyframeBase.h"

namespace LT {

// One keyframe of a parameter as the command layer lists it.
struct KeyframeListEntry {
    boost::shared_ptr<NF::KeyframeBase> mKeyframe;
};

using KeyframeList = std::vector<KeyframeListEntry>;

// The command layer's own record of a listed keyframe: its time and the value's type code.
class ListedKeyframe : public NF::KeyframeBase {
public:
    ListedKeyframe(kelmediatypes::TickTime time, std::int32_t type);

    bool Compare(NF::KeyframeBase const& other) const override;
    kelcore::utility::Guid HashKeyFrame() const override;
    std::int32_t GetType() const override { return mType; }

private:
    std::int32_t mType;
};

}  // namespace LT
