#pragma once

#include <boost/intrusive_ptr.hpp>

#include "ScriptObject.h"
#include "TimeObject.h"
#include "kelcore/UTF16String.h"
#include "lt/SmartTrimManager.h"
#include "mk/Refs.h"

namespace KVR::DOM {

// One section of a clip that smart trim proposes for trimming. Its times are those of the last
// refresh; setting start or end refreshes them from what the host then reports.
class SmartTrimSectionObject : public KVR::Engine::ScriptObject {
public:
    SmartTrimSectionObject(MK::ITrackItemRef const& trackItem, LT::SmartTrim::TrimmableSectionRef const& section);
    ~SmartTrimSectionObject() override;

    boost::intrusive_ptr<KVR::Engine::ScriptObject> GetStartTime() const { return mStartTime; }
    boost::intrusive_ptr<KVR::Engine::ScriptObject> GetEndTime() const { return mEndTime; }
    kelcore::UTF16String GetReasonString() const;
    bool SetStartTime(double seconds);
    bool SetEndTime(double seconds);
    bool Keep();
    bool Select();
    bool Deselect();
    bool IsSelected();

    void RefreshTime();

private:
    boost::intrusive_ptr<TimeObject> mStartTime;
    boost::intrusive_ptr<TimeObject> mEndTime;
    LT::SmartTrim::TrimmableSectionRef mSection;
    MK::ITrackItemRef mTrackItem;
};

}  // namespace KVR::DOM
