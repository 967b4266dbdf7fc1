#pragma once

#include <cstdint>
#include <vector>

#include "kelcore/UTF16String.h"
#include "kelcore/utility/ImmutableString.h"

namespace LT {

namespace ShareSelection {
// Where the sharing centre sends a movie.
enum Destination : std::int32_t {
    kDestination_Computer = 0,
    kDestination_Devices = 1,
    kDestination_Disc = 2,
    kDestination_Online = 3,
};
}  // namespace ShareSelection

// Shows the destination in the sharing centre; its first sub-destination becomes the current one.
void SetDestination(ShareSelection::Destination destination);
// Fills the station of the destination's view; false when the view is not open.
bool GetDestinationStation(ShareSelection::Destination destination, kelcore::utility::ImmutableString& station);
// The position of the named sub-destination in the destination's list; -1 when there is none.
int GetSubDestinationIndex(ShareSelection::Destination destination, kelcore::UTF16String const& name);
// Fills the station of the named sub-destination's view of the current destination; leaves it
// alone when there is no such sub-destination.
void GetSubDestinationStationId(kelcore::UTF16String const& name, kelcore::utility::ImmutableString& station);
// The entries of the current sub-destination's lists, in list order.
void GetSubDestinationSupportedResolutions(std::vector<kelcore::UTF16String>& resolutions);
void GetSubDestinationSupportedFormats(std::vector<kelcore::UTF16String>& formats);
void SetTempExportFolder(kelcore::UTF16String const& folder);

}  // namespace LT
