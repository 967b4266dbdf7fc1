/*
 * Declares the messages that announce an overwrite of settings and its end, one pair for the
 * project and one for a sequence, together with the station names for them. The starting messages
 * carry the details and the done messages carry none, so a receiver that needs to know what was
 * finished has to remember the start.
 */
#pragma once

#include <map>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "kelcore/UTF16String.h"
#include "kelcore/messaging/TypedMessage.h"
#include "kelmediatypes/TickTime.h"

namespace LT {

// Where the host tells that it overwrites the project's or a sequence's settings to match a
// clip that is added, and when it is done.
inline char const* const kStation_ProjectOverwrite = "lt.projectoverwrite.newSettings";
inline char const* const kStation_SequenceOverwrite = "lt.sequenceoverwrite.newSettings";

using Operations = std::int32_t;
using TimeRanges = std::vector<std::pair<kelmediatypes::TickTime, kelmediatypes::TickTime>>;

struct OverwriteProjectWithNewSettings : kelcore::messaging::TypedMessage<OverwriteProjectWithNewSettings> {
    static constexpr char const* kTypeName = "LT::OverwriteProjectWithNewSettings";
    kelcore::UTF16String mPreset;
    std::vector<kelcore::UTF16String> mClipNames;
    kelmediatypes::TickTime mTime;
    bool mFlag = false;
    // One name can have several time ranges, each a pair of times.
    std::map<kelcore::UTF16String, TimeRanges> mRanges;
    Operations mOperations = 0;
    bool mSecondFlag = false;
};

struct DoneOverwriteProjectWithNewSettings : kelcore::messaging::TypedMessage<DoneOverwriteProjectWithNewSettings> {
    static constexpr char const* kTypeName = "LT::DoneOverwriteProjectWithNewSettings";
};

// Kept apart from the message so that copies of the message share one object through the pointer.
struct OverwriteSequenceInfo {
    kelcore::UTF16String mSequenceName;
};

struct OverwriteSequenceWithNewSettings : kelcore::messaging::TypedMessage<OverwriteSequenceWithNewSettings> {
    static constexpr char const* kTypeName = "LT::OverwriteSequenceWithNewSettings";
    // Null until the sender sets it, so a receiver has to test it before reading the name.
    boost::shared_ptr<OverwriteSequenceInfo> mInfo;
};

struct DoneOverwriteSequenceWithNewSettings : kelcore::messaging::TypedMessage<DoneOverwriteSequenceWithNewSettings> {
    static constexpr char const* kTypeName = "LT::DoneOverwriteSequenceWithNewSettings";
};

}  // namespace LT
