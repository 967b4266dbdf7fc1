#pragma once

#include <cstdint>

#include "lt/ScriptActions/AutomationData.h"

namespace LT::ScriptActions {

// The rectangle of an object to track, handed to the monitor's tracking command.
// Built by the scripting layer, which also defines its component protocol; the rectangle's
// members are the command layer's.
class TrackingObject : public AutomationData {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("793FBCE9-F2F5-41CC-817A-71979D6BE81F");

    TrackingObject();

    void AddRef() const override;
    void Release() const override;
    kelcore::Result QueryMap(kelcore::classref::InterfaceID const& interfaceID, void** out) override;
    kelcore::classref::Unknown* GetUnknown() override;
    operator kelcore::classref::InterfaceRef<kelcore::classref::Unknown>() override;
    kelcore::UTF16String GetType() const override;

    // Command layer.
    void SetObjectRect(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height);
    void GetObjectRect(std::uint32_t& x, std::uint32_t& y, std::uint32_t& width, std::uint32_t& height) const;

protected:
    ~TrackingObject() override;

private:
    std::uint32_t mX;
    std::uint32_t mY;
    std::uint32_t mWidth;
    std::uint32_t mHeight;
};

}  // namespace LT::ScriptActions
