// The main engine's globals: `app`, `document` and the peer callbacks.
#pragma once

#include <cstdint>

#include "VlCore/LiveObject.h"
#include "VlCore/LivePropertyInfo.h"
#include "VlCore/LivePropertyManager.h"
#include "tvn/Command.h"

namespace VN {

class ApplicationLiveObject;
class DocumentLiveObject;

// The rows of the main engine's own globals: `app`, `document` and the seven peer callbacks.
extern VlCore::LivePropertyInfo const globalProperties[];

// The main engine's globals: `app` and `document`, the same two objects for the component's
// whole life, and the functions that peers call back through the messaging layer, each of
// which becomes a broadcast to the host on LT::kStation_TressilTalk.
class GlobalLiveComponent : public VlCore::LiveComponent {
public:
    enum Member : std::int32_t {
        kApp = TVN::FourCharCode("app "),
        kDocument = TVN::FourCharCode("docu"),
        kGNSUserEventNotify = TVN::FourCharCode("\0eUN"),  // three characters
        kVZHasStarted = TVN::FourCharCode("cStd"),
        kVZProgressStatus = TVN::FourCharCode("cPrg"),
        kVZCanceledManual = TVN::FourCharCode("cCdM"),
        kVZAlreadyBusyManual = TVN::FourCharCode("cBsy"),
        kVZAnalysisCompleted = TVN::FourCharCode("cAnC"),
        kSrdLabelFaceStatus = TVN::FourCharCode("pLFS"),
    };

    // The arguments of a method as a script gives them ("string path"), for the API reference;
    // null for a member that runs nothing of its own.
    static char const* ArgumentsOf(std::int32_t id);

    GlobalLiveComponent();

    // `app` and `document`; other ids are the base's.
    int get(VlCore::LiveObject const& object, std::int32_t id, VlCore::Variant& result, VlCore::Error* error) override;
    // The callbacks succeed and store no result, unless the host throws (error 20); ids the table
    // does not hold do nothing.
    int call(VlCore::LiveObject& object, std::int32_t id, VlCore::Array const& arguments, VlCore::Variant& result,
        VlCore::Error* error) override;

protected:
    ~GlobalLiveComponent() override;

private:
    VlCore::LivePropertyManager mPropertyManager;
    ApplicationLiveObject* mApplication;
    DocumentLiveObject* mDocument;
};

}  // namespace VN
