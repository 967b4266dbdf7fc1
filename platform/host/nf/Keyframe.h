#pragma once

#include "nf/KeyframeBase.h"

namespace NF {

// The keyframe record of one value type (int, unsigned int, unsigned long long, float, double,
// bool). The parameter foundation only declares it: the scripting layer that makes records
// defines the operations and the types it uses, so the host reads and writes mValue of records
// it is given but makes none of its own.
template <class T>
class Keyframe : public KeyframeBase {
public:
    Keyframe();
    ~Keyframe() override;
    bool Compare(KeyframeBase const& other) const override;
    kelcore::utility::Guid HashKeyFrame() const override;
    std::int32_t GetType() const override;

    T mValue;
};

}  // namespace NF
