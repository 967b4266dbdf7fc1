/*
 * Turns the record identifiers into the text keys.
 */
#include "lt/ScriptActions/AutomationData.h"

namespace LT::ScriptActions {

kelcore::UTF16String GetKey(AutomationDataID id)
{
    switch (id) {
    case kAutomationDataID_PrimitiveData:
        return u"PrimitiveData";
    case kAutomationDataID_TrackingObject:
        return u"TrackingObject";
    case kAutomationDataID_ViewStationMap:
        return u"ViewStationMap";
    case kAutomationDataID_ProjectManagerDialogParams:
        return u"ProjectManagerDialogParams";
    }
    // Reached only by a number cast to the enum that matches no case, such as 5; the result is
    // then empty.
    return {};
}

}  // namespace LT::ScriptActions
