#pragma once

#include <boost/intrusive_ptr.hpp>

#include "DOM/project/IndexOutOfBoundsException.h"
#include "DOM/MemberRows.h"
#include "ScriptObject.h"

namespace KVR::DOM {

// The entry of a list of script objects at the index, as the index getters hand it out.
template <class List>
ObjectPtr EntryAt(List const& list, unsigned int index)
{
    if (index >= list.size())
        throw IndexOutOfBoundsException(kIndexOutOfBoundsText);
    return list[index];
}

// Empties a list of script objects from its last entry to its first.
template <class List>
void ReleaseFromBack(List& list)
{
    while (!list.empty())
        list.pop_back();
}

}  // namespace KVR::DOM
