#pragma once

#include <map>

#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/utility/ImmutableString.h"
#include "lt/ScriptActions/AutomationData.h"
#include "mk/IMasterClip.h"

namespace LT::ScriptActions {

// Views of the edit workspace.
enum EditViewID : int { kEditView_Titles = 0, kEditView_ClipArt = 1 };

// For each edit view, the station of its panel and the master clip it shows. The scripting
// layer builds the record (and defines its component protocol); the host keeps it filled.
class ViewStationMap : public AutomationData {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("048FDDD1-7157-46FF-9CC7-655D104D0CDC");

    using MasterClipRef = kelcore::classref::InterfaceRef<MK::IMasterClip>;

    ViewStationMap();

    void AddRef() const override;
    void Release() const override;
    kelcore::Result QueryMap(kelcore::classref::InterfaceID const& interfaceID, void** out) override;
    kelcore::classref::Unknown* GetUnknown() override;
    operator kelcore::classref::InterfaceRef<kelcore::classref::Unknown>() override;
    kelcore::UTF16String GetType() const override;

    // Command layer. The getters answer false, leaving out as it was, for a view not filled in.
    bool GetStationId(EditViewID view, kelcore::utility::ImmutableString& out) const;
    bool GetMasterClipData(EditViewID view, MasterClipRef& out) const;
    void SetStationId(EditViewID view, kelcore::utility::ImmutableString station);
    void SetMasterClipData(EditViewID view, MasterClipRef clip);

protected:
    ~ViewStationMap() override;

private:
    std::map<EditViewID, kelcore::utility::ImmutableString> mStations;
    std::map<EditViewID, MasterClipRef> mMasterClips;
};

}  // namespace LT::ScriptActions
