/*
 * Defines the root object's constructor and destructor, which add nothing of their own.
 */
#include "AppObject.h"

namespace KVR::DOM {

AppObject::AppObject() = default;

AppObject::~AppObject() = default;

}  // namespace KVR::DOM
