/*
 * Tells whether smart trim applies to an item: it must be found in the model, be a clip and have
 * smartTrimValid set.
 */
#include "lt/SmartTrim.h"

#include "mk/ITrackItem.h"
#include "mk/views/Views.h"
#include "model/HostModel.h"

namespace LT::SmartTrim {

bool IsItemValidToSmartTrim(MK::ITrackItemRef const& item)
{
    host::model::TrackItem const* const found = host::model::HostModel::Instance().FindItem(host::views::EntryOf(item));
    return found && found->kind == MK::kTrackItemType_Clip && found->smartTrimValid;
}

}  // namespace LT::SmartTrim
