#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "lt/ScriptActions/AutomationData.h"

namespace LT::ScriptActions {

// One boolean, one integer and one text: the request or answer of a mode query or a command.
// Built by the scripting layer, which also defines its component protocol.
class PrimitiveData : public AutomationData {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("C4F962BA-B5C2-4003-95CA-2083A201753E");

    PrimitiveData();

    void AddRef() const override;
    void Release() const override;
    kelcore::Result QueryMap(kelcore::classref::InterfaceID const& interfaceID, void** out) override;
    kelcore::classref::Unknown* GetUnknown() override;
    operator kelcore::classref::InterfaceRef<kelcore::classref::Unknown>() override;
    kelcore::UTF16String GetType() const override;

    bool GetBool() const { return mBool; }
    void SetBool(bool value) { mBool = value; }
    std::int32_t GetInt() const { return mInt; }
    void SetInt(std::int32_t value) { mInt = value; }
    kelcore::UTF16String const& GetString() const { return mString; }
    void SetString(kelcore::UTF16String value) { mString = std::move(value); }

protected:
    ~PrimitiveData() override;

private:
    bool mBool;
    std::int32_t mInt;
    std::uint32_t mReserved;  // not used by the scripting layer
    kelcore::UTF16String mString;
};

}  // namespace LT::ScriptActions
