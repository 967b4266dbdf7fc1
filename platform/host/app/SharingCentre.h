#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kelcore/UTF16String.h"

namespace host {

// The simulated host's sharing centre: destinations with their views' stations and
// sub-destinations, what the views were told, and how the host ends an export it started.
// Main thread only.
class SharingCentre {
public:
    struct SubDestination {
        kelcore::UTF16String name;
        std::string station;
        std::vector<kelcore::UTF16String> resolutions;
        std::vector<kelcore::UTF16String> formats;
    };
    struct Destination {
        // Empty while the destination's view is not open.
        std::optional<std::string> station;
        std::vector<SubDestination> subDestinations;
    };
    // When the host reports an export it started as completed.
    enum class Finish { kAtOnce, kLate, kNever };
    // The destination view the share workspace shows.
    enum class View { kNone, kComputer, kDevices, kOnline };

    struct State {
        std::map<std::int32_t, Destination> destinations;
        bool shareWorkspace = false;
        View shownView = View::kNone;
        bool uploadDialog = false;
        std::int32_t destination = -1;
        std::size_t subDestination = 0;
        // What the views were told.
        std::int32_t resolutionIndex = -1;
        std::int32_t formatIndex = -1;
        float sliderValue = 0.0F;
        std::int32_t onlineListIndex = -1;
        bool onlineCheckBox = false;
        kelcore::UTF16String saveFirst;
        kelcore::UTF16String saveSecond;
        kelcore::UTF16String tempExportFolder;
        // How exports end.
        Finish finish = Finish::kAtOnce;
        std::uint64_t lateMilliseconds = 45000;
        bool reportFailure = false;
        // One line per export the host carried out.
        std::vector<std::string> finished;
    };

    static void Start();
    static void Stop();
    static State& Current();
    // The current destination's current sub-destination; null when there is none.
    static SubDestination const* CurrentSubDestination();
};

}  // namespace host
