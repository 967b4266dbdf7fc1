// The script texts the host sends its peer applications.
#pragma once

#include <string>
#include <vector>

#include "kelcore/UTF16String.h"

// The scripts the host sends its peer applications, as UTF-8 texts. Every text placed inside a
// string literal goes through QuotedText, so the peer's literal holds exactly that text.
namespace VN::peerscripts {

inline char const kBringToFrontScript[] = "bringToFront();";
inline char const kDatabaseRecheckScript[] = "notification('qdbchangeevent','checkForDbChanges');";
// The catalogue's sync state: in limbo, nothing to report.
inline char const kSyncLimboReport[] = "syncEngineStatus(\"limbo\", \"no_warning\", \"no_error\", \"no_conflict\");1;";

// Ids of a manual analysis job per group of its id list.
inline constexpr std::size_t kManualJobGroupSize = 3000;

// The text for the inside of a literal between quote characters (' or "): backslashes, the
// quote, line feeds, carriage returns, the two line separators and NUL are escaped.
std::string QuotedText(std::string const& utf8, char quote);

std::string OpenSlideShowScript(kelcore::UTF16String const& path);
std::string OpenInEditorScript(kelcore::UTF16String const& file);
std::string UserNotificationBody(std::string const& event);
// The host's own engine sends body to target through the script-visible messaging class; a
// peer's answer is evaluated in the host's engine. The answer handler's assignment ends with a
// semicolon: without it the script is no statement sequence at all and never sends.
std::string SendScript(std::string const& target, std::string const& body);
std::string ManualJobScript(std::string const& hostEndpoint, std::vector<int> const& ids,
    std::vector<kelcore::UTF16String> const& parameters, int first, int second);
// One entry per path, in order.
std::string MediaSlideShowScript(std::vector<kelcore::UTF16String> const& paths);
std::string LabelFacesScript(std::vector<int> const& faceIDs);

}  // namespace VN::peerscripts
