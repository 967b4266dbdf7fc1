#pragma once

#include "ScriptObject.h"

namespace KVR::DOM {

// The root of the object model, the script global `kod`.
class AppObject : public KVR::Engine::ScriptObject {
 public:
  AppObject();
  ~AppObject() override;
};

}  // namespace KVR::DOM
