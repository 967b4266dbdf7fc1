#pragma once

#include <vector>

#include "ScriptObject.h"
#include "kelcore/UTF16String.h"
#include "kelcore/classref/InterfaceRef.h"
#include "kelmediatypes/TickTime.h"
#include "mk/IComponent.h"
#include "mk/Refs.h"

namespace KVR::DOM {

// One component (an effect instance with its parameters) of a track item's or a track's chain.
// Components of a track item or a track know their chain and sequence; without a sequence a
// component's parameters cannot be read or written (error 20) and it cannot be removed.
class ComponentObject : public KVR::Engine::ScriptObject {
public:
    ComponentObject();
    ~ComponentObject() override;

    void SetComponent(MK::IComponentRef const& component);
    void SetParentSequence(MK::ISequenceRef const& sequence);
    void SetParentChain(MK::IComponentChainRef const& chain);
    MK::IComponentRef GetBaseObject() const { return mComponent; }

    kelcore::UTF16String GetName() const;
    unsigned int GetID() const;
    std::vector<kelcore::UTF16String> GetParamList() const;
    bool Remove();
    // The value at the time as text, by the parameter's kind; empty for kinds without a text.
    kelcore::UTF16String GetParamValue(kelcore::UTF16String const& name, double seconds) const;
    // The keyframe times in seconds (single precision), in the host's order.
    std::vector<float> GetParamKeyframes(kelcore::UTF16String const& name) const;
    // The same at full precision: the keyframes' own ticks, and the value text at a tick.
    std::vector<kelmediatypes::TickTime> GetParamKeyframeTicks(kelcore::UTF16String const& name) const;
    kelcore::UTF16String GetParamValueAt(kelcore::UTF16String const& name, kelmediatypes::TickTime time) const;
    // Writes the value text at the time (switching the parameter to keyframes first when asked);
    // false, changing nothing, for an unknown name, a kind without a value text, or a text that
    // is not the kind's value.
    bool SetParamValue(
        kelcore::UTF16String const& name, double seconds, kelcore::UTF16String const& value, bool setKeyframe);

private:
    // The first parameter with exactly that name; empty when there is none.
    static MK::IComponentParamRef GetParamByName(MK::IComponentRef const& component, kelcore::UTF16String const& name);
    // The named parameter for a read; throws the null-interface exception when the object has no
    // sequence to read in or the parameter does not exist.
    MK::IComponentParamRef ParameterToRead(kelcore::UTF16String const& name) const;

    MK::IComponentRef mComponent;
    MK::IComponentChainRef mParentChain;
    MK::ISequenceRef mParentSequence;
};

}  // namespace KVR::DOM
