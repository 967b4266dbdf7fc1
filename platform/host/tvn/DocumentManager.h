#pragma once

#include <cstdint>

namespace TVN {

// The UI framework's document manager: saves the open project to its file.
class DocumentManager {
 public:
  // The document manager, or null when the host has none (host side: SetPresent).
  static DocumentManager* Instance();
  static void SetPresent(bool present);

  // Writes the open project to its own file (the arguments are the host's); false when there is
  // no open project, it has no file yet, or the file could not be written.
  bool Save(std::int32_t mode, std::int32_t flags1, std::int32_t flags2);

 private:
  DocumentManager() = default;
};

}  // namespace TVN
