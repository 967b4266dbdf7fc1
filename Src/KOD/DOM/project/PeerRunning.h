#pragma once

namespace KVR::DOM {

// Whether the content-analysis application runs. The entry layer, which knows the peers'
// endpoints, installs the query; without one the answer is false.
using PeerRunningQuery = bool (*)();
void SetAnalysisAppQuery(PeerRunningQuery query);
bool IsAnalysisAppRunning();

}  // namespace KVR::DOM
