#pragma once

#include "kelcore/UTF16String.h"
#include "lt/ScriptActions/AutomationDataRepository.h"

namespace KVR::DOM {

// A record stored in the automation data repository for one call: added on construction and
// deleted on every way out of the call, exceptions included.
class RepositoryRecord {
public:
    RepositoryRecord(kelcore::UTF16String key, LT::ScriptActions::AutomationDataRef const& record)
        : mRepository(LT::ScriptActions::GetAutomationDataRepository()), mKey(std::move(key))
    {
        mRepository->AddItem(mKey, record);
    }
    ~RepositoryRecord() { mRepository->DeleteItem(mKey); }
    RepositoryRecord(RepositoryRecord const&) = delete;
    RepositoryRecord& operator=(RepositoryRecord const&) = delete;

private:
    LT::ScriptActions::AutomationDataRepositoryRef const mRepository;
    kelcore::UTF16String const mKey;
};

}  // namespace KVR::DOM
