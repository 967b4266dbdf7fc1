#pragma once

#include "yrl/BatchOperation.h"

namespace NQL {

// The host's render progress dialog.
class RenderProgressDlg {
public:
    // Runs the operation under the dialog and returns when it is done: whether it finished.
    // No operation finishes nothing.
    static bool DoRenderProgressDlg(YRL::IBatchOperationRef operation);
};

}  // namespace NQL
