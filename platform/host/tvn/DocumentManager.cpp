#include "tvn/DocumentManager.h"

#include <string>

#include "base/HostLog.h"
#include "model/HostModel.h"
#include "model/ProjectFile.h"

namespace TVN {
namespace {

bool sPresent = true;  // main thread only

}  // namespace

DocumentManager* DocumentManager::Instance() {
  static DocumentManager* manager = new DocumentManager;
  return sPresent ? manager : nullptr;
}

void DocumentManager::SetPresent(bool present) { sPresent = present; }

bool DocumentManager::Save(std::int32_t mode, std::int32_t flags1, std::int32_t flags2) {
  host::model::HostModel& model = host::model::HostModel::Instance();
  host::model::ProjectState const* const state = model.Project();
  host::HostLog::Instance().Record("TVN::DocumentManager::Save", {state ? state->project.path : std::string(),
                                                                   std::to_string(mode), std::to_string(flags1),
                                                                   std::to_string(flags2)});
  if (!state || state->project.path.empty()) return false;
  std::string const path = state->project.path;
  try {
    host::model::ProjectFile::Write(*state, model, path);
  } catch (host::model::ProjectFileError const&) {
    return false;
  }
  model.MarkSaved(path);
  return true;
}

}  // namespace TVN
