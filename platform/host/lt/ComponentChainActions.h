#pragma once

#include "mk/Refs.h"

namespace LT::ComponentChainActions {

// Takes the component out of the chain of the sequence (one undo step). False, with nothing
// changed, when the component is not in that chain or the chain's owner is not in the sequence.
bool RemoveFilter(
    MK::ISequenceRef const& sequence, MK::IComponentChainRef const& chain, MK::IComponentRef const& component);

}  // namespace LT::ComponentChainActions
