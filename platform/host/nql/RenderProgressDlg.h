#pragma once

#include "yrl/BatchOperation.h"

namespace NQL {

// The host's render progress dialog.
class RenderProgressDlg {
public:
    // Runs the operation under the render progress dialog; whether it succeeded. An empty
    // operation fails.
    static bool DoRenderProgressDlg(YRL::IBatchOperationRef const& operation);
};

}  // namespace NQL
