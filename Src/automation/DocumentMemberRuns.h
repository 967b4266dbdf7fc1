// The document's timeline and export members, one function each.
#pragma once

#include "DocumentLiveObject.h"
#include "ScriptArguments.h"
#include "VlCore/Variant.h"

// The document's methods that edit and read the timeline, and those that get the project out of
// the host. Each gives the code it ends with; the result is what it stored, if anything.
namespace VN::documentmembers {

int RunApplyEffect(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result);
int RunApplyTransition(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result);
int RunAddFilesToSequence(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result);
int RunMoveCTI(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result);
int RunTrimClip(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result);
int RunGetEffectsList(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result);
int RunGetTransitionsList(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result);
int RunSetClipName(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result);
int RunGetClipStartTime(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result);
int RunGetClipEndTime(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result);
int RunRenderTimeline(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result);

int RunApplyTemplate(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result);
int RunEncodeFromPreset(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result);
int RunBurnDVD(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result);
int RunArchiveProject(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result);

}  // namespace VN::documentmembers
