#pragma once

#include <boost/intrusive_ptr.hpp>

#include "glyphsmith/ObjectAdornmentManager.h"
#include "kelcore/utility/RefCountedObject.h"
#include "nf/BinaryData.h"

namespace Glyphsmith {

// The interactive titler's window while a title is being edited.
class InteractiveTitlerUI : public kelcore::utility::RefCountedObject {
public:
    ObjectAdornmentManager* GetAdornmentManager() { return &mAdornments; }

private:
    ObjectAdornmentManager mAdornments;
};

using InteractiveTitlerUIPtr = boost::intrusive_ptr<InteractiveTitlerUI>;

// A handle to the titler library and the title it is editing.
class GSTitler {
public:
    // Null while no title is being edited.
    InteractiveTitlerUIPtr GetInteractiveUI() const;
    // The title being edited, in the titler's data form; the data is left as it was when none is.
    void SaveTitleToBinary(NF::BinaryData& data) const;
    void SetPendingEdit(bool pending);
};

}  // namespace Glyphsmith
