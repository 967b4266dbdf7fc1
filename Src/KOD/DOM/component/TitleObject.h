#pragma once

#include "ScriptObject.h"
#include "kelcore/UTF16String.h"
#include "mk/IMasterClip.h"
#include "mk/Refs.h"

namespace KVR::DOM {

// A title clip's text, asked of the titler at every read of "getText" (a property).
class TitleObject : public KVR::Engine::ScriptObject {
public:
    explicit TitleObject(MK::IMasterClipRef const& masterClip);
    ~TitleObject() override;

    kelcore::UTF16String GetTitleText() const;

private:
    MK::IMasterClipRef mMasterClip;
};

}  // namespace KVR::DOM
