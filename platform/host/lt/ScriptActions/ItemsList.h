#pragma once

#include <vector>

#include "kelcore/UTF16String.h"
#include "lt/ScriptActions/AutomationData.h"

namespace LT::ScriptActions {

// A list of item names that the host fills (templates, clip art) and the scripting layer reads.
// Built and counted by the command layer itself.
class ItemsList : public AutomationData {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("DA647478-1B13-4FF9-A581-A73ED1CEB920");

    // An empty list with no reference taken yet; the creator takes the first.
    ItemsList();

    void AddRef() const override;
    void Release() const override;
    kelcore::Result QueryMap(kelcore::classref::InterfaceID const& interfaceID, void** out) override;
    kelcore::classref::Unknown* GetUnknown() override;
    operator kelcore::classref::InterfaceRef<kelcore::classref::Unknown>() override;
    kelcore::UTF16String GetType() const override;

    // The names in the host's order.
    std::vector<kelcore::UTF16String> const& GetItems() const { return mItems; }
    void SetItems(std::vector<kelcore::UTF16String> items) { mItems = std::move(items); }

protected:
    ~ItemsList() override;

private:
    std::vector<kelcore::UTF16String> mItems;
};

}  // namespace LT::ScriptActions
