#pragma once

#include "kelcore/classref/Unknown.h"

namespace MK {

// A master clip of the project model. Its members come with the project model; records of the
// command layer only hold counted references to it.
class IMasterClip : public kelcore::classref::Unknown {
 protected:
  ~IMasterClip() override = default;
};

}  // namespace MK
