#include "js/CallRecords.h"

namespace VlCore::detail {

// Out of line: the first call at a new depth is the only one that allocates.
void CallRecords::grow()
{
    sSets.push_back(std::make_unique<Set>());
}

}  // namespace VlCore::detail
