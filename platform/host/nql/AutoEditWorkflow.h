#pragma once

#include <vector>

#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/utility/Guid.h"
#include "mk/IMasterClip.h"

namespace NQL::AutoEdit {

using MasterClipList = std::vector<kelcore::classref::InterfaceRef<MK::IMasterClip>>;

// The host's automatic-movie workflow: which clips the next instant movie is cut from.
class IAutoEditWorkflowManager : public kelcore::classref::Unknown {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("E19B7C40-5D23-4A8F-B6E1-0F94A2C7D358");

    // Replaces the clips; empty references are kept as given (the host skips them when it cuts).
    virtual bool SetClips(MasterClipList const& clips) = 0;

protected:
    ~IAutoEditWorkflowManager() override = default;
};

using IAutoEditWorkflowManagerRef
    = kelcore::classref::InterfaceRef<IAutoEditWorkflowManager, kelcore::classref::Unknown>;

// Empty while the host runs without the workflow.
IAutoEditWorkflowManagerRef GetAutoEditWorkflowManager();

}  // namespace NQL::AutoEdit
