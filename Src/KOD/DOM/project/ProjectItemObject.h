#pragma once

#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "DOM/project/MasterClipObject.h"
#include "DOM/MemberRows.h"
#include "ScriptObject.h"
#include "kelcore/UTF16String.h"
#include "kelcore/messaging/Listener.h"
#include "mk/IProjectItem.h"
#include "mk/Refs.h"

namespace KVR::DOM {

// One entry of a bin that is not a bin: a media item (with its master clip object) or a
// sequence item.
class ProjectItemObject : public KVR::Engine::ScriptObject, public kelcore::messaging::Listener {
public:
    ProjectItemObject();
    ~ProjectItemObject() override;

    // Binds the item once; a media item also gets its master clip object and "clip".
    void SetItem(MK::IProjectItemRef const& item);
    MK::IProjectItemRef GetBaseObject() const { return mItem; }

    kelcore::UTF16String GetName() const;
    // The master clip object of a media item; null for any other item.
    ObjectPtr GetClip() const { return mClipObject; }
    std::vector<kelcore::UTF16String> GetPropertiesVector() const;

    // The object is on no station: nothing reaches it.
    void ListenToMessage(kelcore::messaging::Message const& message) override;

private:
    MK::IProjectItemRef mItem;
    boost::intrusive_ptr<MasterClipObject> mClipObject;
};

}  // namespace KVR::DOM
