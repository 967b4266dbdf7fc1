/*
 * Stores and hands back the rectangle as four unsigned values exactly as given, with no range
 * check; a negative coordinate has no representation here.
 */
#include "lt/ScriptActions/TrackingObject.h"

namespace LT::ScriptActions {

void TrackingObject::SetObjectRect(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height)
{
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
}

void TrackingObject::GetObjectRect(
    std::uint32_t& x, std::uint32_t& y, std::uint32_t& width, std::uint32_t& height) const
{
    x = mX;
    y = mY;
    width = mWidth;
    height = mHeight;
}

}  // namespace LT::ScriptActions
