/*
 * Implements a reference-counted record that gathers the movie theme choices. Each setter writes
 * its arguments to the host log as text, stores them in mValues and returns true; no range or
 * consistency check is made, and a second call simply overwrites the first. Readers take the
 * collected values through GetValues, while the repository and other holders keep the record alive
 * through AddRef and Release.
 */
#include "lt/ScriptActions/AutomationMovieThemeOptions.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/ScriptActions/TypeKeys.h"

namespace LT::ScriptActions {
namespace {

std::string FlagText(bool value)
{
    return value ? "true" : "false";
}

std::string NumberText(double value)
{
    // The shortest text that reads back as the same double needs at most 24 characters, so 32 are
    // enough. to_chars writes no terminating zero, hence the string is built up to written.ptr:
    // 2.5 gives "2.5".
    char text[32];
    std::to_chars_result const written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

}  // namespace

void AutomationMovieThemeOptions::AddRef() const
{
    // Relaxed order is enough here: whoever adds a reference already holds the record or has just
    // created it.
    mRefCount.fetch_add(1, std::memory_order_relaxed);
}

void AutomationMovieThemeOptions::Release() const
{
    // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
    // The acquire-release order makes other threads' earlier writes visible before the delete.
    if (mRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

kelcore::Result AutomationMovieThemeOptions::QueryMap(kelcore::classref::InterfaceID const& interfaceID, void** out)
{
    // Both identifiers get the same address. The count is not changed, so a caller that keeps the
    // pointer has to take its own reference.
    bool const known = interfaceID == kInterfaceID || interfaceID == AutomationData::kInterfaceID;
    *out = known ? this : nullptr;
    return known ? 0 : kelcore::classref::kResult_NoSuchInterface;
}

kelcore::classref::Unknown* AutomationMovieThemeOptions::GetUnknown()
{
    return this;
}

AutomationMovieThemeOptions::operator kelcore::classref::InterfaceRef<kelcore::classref::Unknown>()
{
    // A new record starts with a count of 0; the reference made here raises it, and dropping the
    // last one deletes the record.
    return kelcore::classref::InterfaceRef<kelcore::classref::Unknown>(this);
}

kelcore::UTF16String AutomationMovieThemeOptions::GetType() const
{
    return typeAutomationMovieThemeOptions;
}

void AutomationMovieThemeOptions::Log(char const* call, std::vector<std::string> args) const
{
    host::HostLog::Instance().Record(
        std::string("LT::ScriptActions::AutomationMovieThemeOptions::") + call, std::move(args));
}

bool AutomationMovieThemeOptions::SetMovieThemeOpeningTitle(kelcore::UTF16String const& title)
{
    Log("SetMovieThemeOpeningTitle", {kelcore::utility::UTF16toStdString(title)});
    mValues.openingTitle = title;
    return true;
}

bool AutomationMovieThemeOptions::SetMovieThemeClosingTitle(kelcore::UTF16String const& title)
{
    Log("SetMovieThemeClosingTitle", {kelcore::utility::UTF16toStdString(title)});
    mValues.closingTitle = title;
    return true;
}

bool AutomationMovieThemeOptions::SetMovieThemeAutoOptions(bool first, bool second)
{
    Log("SetMovieThemeAutoOptions", {FlagText(first), FlagText(second)});
    mValues.autoOptions[0] = first;
    mValues.autoOptions[1] = second;
    return true;
}

bool AutomationMovieThemeOptions::SetMovieThemeApplyTo(bool wholeMovie)
{
    Log("SetMovieThemeApplyTo", {FlagText(wholeMovie)});
    mValues.applyToWholeMovie = wholeMovie;
    return true;
}

bool AutomationMovieThemeOptions::SetMovieThemeMusicOptions(
    std::uint32_t track, bool flag, std::uint32_t level, std::vector<kelcore::UTF16String> const& files)
{
    // The files become one log argument joined by "|": a.wav and b.wav are logged as
    // "a.wav|b.wav". The stored list keeps them separate.
    std::string fileList;
    for (kelcore::UTF16String const& file : files)
        fileList += (fileList.empty() ? "" : "|") + kelcore::utility::UTF16toStdString(file);
    Log("SetMovieThemeMusicOptions", {std::to_string(track), FlagText(flag), std::to_string(level), fileList});
    mValues.musicTrack = track;
    mValues.musicFlag = flag;
    mValues.musicLevel = level;
    mValues.musicFiles = files;
    return true;
}

bool AutomationMovieThemeOptions::SetMovieThemeSpeedAndIntensity(std::uint32_t speed, std::uint32_t intensity)
{
    Log("SetMovieThemeSpeedAndIntensity", {std::to_string(speed), std::to_string(intensity)});
    mValues.speed = speed;
    mValues.intensity = intensity;
    return true;
}

bool AutomationMovieThemeOptions::SetMovieThemeDurationOptions(std::uint32_t mode, double seconds)
{
    Log("SetMovieThemeDurationOptions", {std::to_string(mode), NumberText(seconds)});
    mValues.durationMode = mode;
    mValues.durationSeconds = seconds;
    return true;
}

bool AutomationMovieThemeOptions::SetMovieThemeSequenceOrder(bool inOrder)
{
    Log("SetMovieThemeSequenceOrder", {FlagText(inOrder)});
    mValues.inSequenceOrder = inOrder;
    return true;
}

bool AutomationMovieThemeOptions::SetMovieThemeContentPreference(bool a, bool b, bool c, bool d, bool e)
{
    Log("SetMovieThemeContentPreference", {FlagText(a), FlagText(b), FlagText(c), FlagText(d), FlagText(e)});
    // Gathered in argument order, so a lands at index 0 and e at index 4; the array must stay as
    // long as contentPreference.
    bool const values[] = {a, b, c, d, e};
    std::copy(std::begin(values), std::end(values), std::begin(mValues.contentPreference));
    return true;
}

bool AutomationMovieThemeOptions::SetMovieThemeRenderPreview(bool render)
{
    Log("SetMovieThemeRenderPreview", {FlagText(render)});
    mValues.renderPreview = render;
    return true;
}

}  // namespace LT::ScriptActions
