#pragma once

#include <map>

#include "kelcore/UTF16String.h"
#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/utility/RefCountedObject.h"
#include "lt/ScriptActions/AutomationData.h"

namespace LT::ScriptActions {

using AutomationDataRef = kelcore::classref::InterfaceRef<AutomationData, kelcore::classref::Unknown>;

// The process-wide store of automation records by type key. Used on the host's main thread.
class AutomationDataRepository : public kelcore::utility::RefCountedObject {
public:
    // The repository holds a reference to the record until the key is deleted or stored again.
    void AddItem(kelcore::UTF16String const& key, AutomationDataRef const& record);
    // The record stored under the key; empty when there is none.
    AutomationDataRef GetItem(kelcore::UTF16String const& key) const;
    // Drops the record of the key and answers whether there was one; a key with nothing stored is
    // left alone.
    bool DeleteItem(kelcore::UTF16String const& key);

private:
    std::map<kelcore::UTF16String, AutomationDataRef> mItems;
};

using AutomationDataRepositoryRef = kelcore::classref::InterfaceRef<AutomationDataRepository>;

// Creates the one repository (nothing when it exists already).
void InitializeAutomationDataRepository();
// Ends it: the repository drops every record it still holds once the last reference to it goes.
void TerminateAutomationDataRepository();
// The repository between those two calls; empty otherwise.
AutomationDataRepositoryRef GetAutomationDataRepository();

}  // namespace LT::ScriptActions
