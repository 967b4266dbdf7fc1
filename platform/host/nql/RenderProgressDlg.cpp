/*
 * Logs whether an operation was given and runs it; an empty reference answers false without a run.
 */
#include "nql/RenderProgressDlg.h"

#include "base/HostLog.h"

namespace NQL {

bool RenderProgressDlg::DoRenderProgressDlg(YRL::IBatchOperationRef const& operation)
{
    host::HostLog::Instance().Record(
        "NQL::RenderProgressDlg::DoRenderProgressDlg", {operation ? "operation" : "(none)"});
    return operation && operation->Run();
}

}  // namespace NQL
