#pragma once
#include "VlCore/LiveObject.h"

namespace VlScript {

// The engine's live-object interface (asked for with the code 'live').
class LiveAPI {
public:
    virtual ~LiveAPI() = default;
    // The engine's global object; components added to it supply global names.
    virtual VlCore::LiveObject* getGlobal() = 0;
};

constexpr unsigned kLiveAPI = 0x6C697665;  // 'live'

}  // namespace VlScript
