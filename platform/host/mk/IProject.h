#pragma once

#include "kelcore/UTF16String.h"
#include "kelcore/utility/Guid.h"
#include "mk/Refs.h"

namespace MK {

// The open project.
class IProject : public kelcore::classref::Unknown {
 public:
  static inline kelcore::classref::InterfaceID const kInterfaceID =
      kelcore::utility::Guid::FromString("3012D678-3475-43C4-89F6-1F7A3D42FF2F");

  virtual kelcore::UTF16String GetName() const = 0;

 protected:
  ~IProject() override = default;
};

}  // namespace MK
