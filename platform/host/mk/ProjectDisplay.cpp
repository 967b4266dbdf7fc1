/*
 * Keeps one time display setting for the whole process in a function-local static, which takes the
 * default on first use, whether read or written.
 */
#include "mk/ProjectDisplay.h"

namespace host {
namespace {

kelmediatypes::TimeDisplay& TimeDisplaySetting()
{
    static kelmediatypes::TimeDisplay display = ProjectDisplay::kDefaultTimeDisplay;
    return display;
}

}  // namespace

kelmediatypes::TimeDisplay ProjectDisplay::GetTimeDisplay()
{
    return TimeDisplaySetting();
}

void ProjectDisplay::SetTimeDisplay(kelmediatypes::TimeDisplay display)
{
    TimeDisplaySetting() = display;
}

}  // namespace host
