// The document's content-analysis members.
#pragma once

#include "DocumentLiveObject.h"
#include "ScriptArguments.h"
#include "VlCore/Variant.h"

// The document's methods that start the host's content analysis.
namespace VN::DocumentSmartTagging {

int DoSmartTagging(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result);
int DoObjectTracking(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result);

}  // namespace VN::DocumentSmartTagging
