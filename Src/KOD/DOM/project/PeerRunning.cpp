/*
 * Keeps one function pointer that SetAnalysisAppQuery replaces and IsAnalysisAppRunning calls anew
 * for each question, caching no answer.
 */
#include "DOM/project/PeerRunning.h"

namespace KVR::DOM {
namespace {

PeerRunningQuery sAnalysisAppQuery = nullptr;

}  // namespace

void SetAnalysisAppQuery(PeerRunningQuery query)
{
    sAnalysisAppQuery = query;
}

bool IsAnalysisAppRunning()
{
    return sAnalysisAppQuery && sAnalysisAppQuery();
}

}  // namespace KVR::DOM
