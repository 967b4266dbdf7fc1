#pragma once

#include "ScriptObject.h"
#include "kelcore/UTF16String.h"

namespace KVR::DOM {

// The outcome of a host operation that reports a message: scripts read "bool" and "string".
class ResultObject : public KVR::Engine::ScriptObject {
public:
    ResultObject(bool status, kelcore::UTF16String const& info);
    ~ResultObject() override;

    bool GetStatus() const { return mStatus; }
    kelcore::UTF16String GetInfoString() const { return mInfo; }

private:
    bool const mStatus;
    kelcore::UTF16String const mInfo;
};

}  // namespace KVR::DOM
