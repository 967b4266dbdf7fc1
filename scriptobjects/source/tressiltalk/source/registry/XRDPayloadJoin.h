#pragma once
#include "SoString.h"

namespace VlObjects {

// One messaging code of an installed payload, with the paths the payload gives it.
class XRDPayloadJoin : public SoHeap {
public:
    // Lower case: the application domain the payload installs.
    SoString mCode;
    SoString mConfigPath;
    SoString mLaunchPath;
};

}  // namespace VlObjects
