/*
 * Declares messages that are data only: each struct derives from TypedMessage over itself, carries
 * its type name as a constant and holds at most a text and some integers. Three of them have no
 * fields, so their arrival is all they tell. A sender fills the fields and a receiver reads them;
 * no code here checks or changes a value.
 */
#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "kelcore/messaging/TypedMessage.h"

namespace LT {

// The station on which the scripting layer passes what peer applications report to the host.
inline char const* const kStation_TressilTalk = "LT.TressilTalk";

// A file a peer asks the host to open.
struct TressilTalkMessage : kelcore::messaging::TypedMessage<TressilTalkMessage> {
    // Spelled by hand with its namespaces; nothing ties the string to the struct, so a rename has
    // to change both.
    static constexpr char const* kTypeName = "LT::TressilTalkMessage";
    kelcore::UTF16String mText;
};

struct ExternalSigninStatusChangeWhenProjectClosedMessage
    : kelcore::messaging::TypedMessage<ExternalSigninStatusChangeWhenProjectClosedMessage> {
    static constexpr char const* kTypeName = "LT::ExternalSigninStatusChangeWhenProjectClosedMessage";
    kelcore::UTF16String mEvent;
};

namespace MVR {

struct MVRHasLaunched : kelcore::messaging::TypedMessage<MVRHasLaunched> {
    static constexpr char const* kTypeName = "LT::MVR::MVRHasLaunched";
};

struct MVRProgressMessage : kelcore::messaging::TypedMessage<MVRProgressMessage> {
    static constexpr char const* kTypeName = "LT::MVR::MVRProgressMessage";
    kelcore::UTF16String mText;
    // The empty braces set all five to 0; without them a message made with no initializer would
    // hold indeterminate values.
    std::int32_t mValues[5] = {};
};

struct MVRCanceledManual : kelcore::messaging::TypedMessage<MVRCanceledManual> {
    static constexpr char const* kTypeName = "LT::MVR::MVRCanceledManual";
};

struct MVRAlreadyBusy : kelcore::messaging::TypedMessage<MVRAlreadyBusy> {
    static constexpr char const* kTypeName = "LT::MVR::MVRAlreadyBusy";
};

struct MVRAnalysisCompletedMessage : kelcore::messaging::TypedMessage<MVRAnalysisCompletedMessage> {
    static constexpr char const* kTypeName = "LT::MVR::MVRAnalysisCompletedMessage";
    std::int32_t mValue = 0;
};

}  // namespace MVR
}  // namespace LT

namespace NQL {

struct SRDLabelFaceStatusMessage : kelcore::messaging::TypedMessage<SRDLabelFaceStatusMessage> {
    static constexpr char const* kTypeName = "NQL::SRDLabelFaceStatusMessage";
    std::int32_t mStatus = 0;
};

}  // namespace NQL
