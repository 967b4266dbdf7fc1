/*
 * Gives the code that stores a record and the code that looks it up one shared spelling of its
 * key. The constants are null-terminated UTF-16 arrays, constexpr so that they need no
 * construction at start-up, and inline so that all including sources share one definition. Except
 * for typeVSTemplatesList, the text is the constant's name without its prefix.
 */
#pragma once

#include "kelcore/UTF16String.h"

namespace LT::ScriptActions {

// Keys under which records are stored in the automation data repository.
inline constexpr kelcore::UTF16Char const typeProjectManagerDialogParams[] = u"ProjectManagerDialogParams";
inline constexpr kelcore::UTF16Char const typeAutoObjectTrackMode[] = u"AutoObjectTrackMode";
inline constexpr kelcore::UTF16Char const typeManualObjectTrackMode[] = u"ManualObjectTrackMode";
inline constexpr kelcore::UTF16Char const typeAutomationFullScreenStatus[] = u"AutomationFullScreenStatus";
inline constexpr kelcore::UTF16Char const typeDeleteObjectMenuIndex[] = u"DeleteObjectMenuIndex";
inline constexpr kelcore::UTF16Char const typeMovieThemeLocation[] = u"MovieThemeLocation";
// The prefix also keeps this constant from clashing with the class TrackingObject in the same
// namespace.
inline constexpr kelcore::UTF16Char const typeTrackingObject[] = u"TrackingObject";
inline constexpr kelcore::UTF16Char const typeViewStationMap[] = u"ViewStationMap";
inline constexpr kelcore::UTF16Char const typeDVDTemplatesList[] = u"DVDTemplatesList";
inline constexpr kelcore::UTF16Char const typeClipArtsList[] = u"ClipArtsList";
// The key text is singular ("Template") although the constant is not.
inline constexpr kelcore::UTF16Char const typeVSTemplatesList[] = u"VSTemplateList";
inline constexpr kelcore::UTF16Char const typeExportPreferences[] = u"ExportPreferences";
inline constexpr kelcore::UTF16Char const typeBurnProperties[] = u"BurnProperties";
inline constexpr kelcore::UTF16Char const typeAutomationMovieThemeOptions[] = u"AutomationMovieThemeOptions";

}  // namespace LT::ScriptActions
