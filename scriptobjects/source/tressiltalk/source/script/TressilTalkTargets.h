#pragma once
#include "VlCore/Array.h"
#include "VlCore/Variant.h"

// The static members of the class "TressilTalk" that resolve and list peer specifiers.
namespace VlObjects {
namespace TressilTalkTargets {

// getSpecifier(app, version, locale): the resolved, installed specifier text, or null.
void getSpecifier(VlCore::Array const& arguments, VlCore::Variant& result);
// getTargets(version, locale): the registered applications as an array of texts.
void getTargets(VlCore::Array const& arguments, VlCore::Variant& result);
// getDisplayName(target): the registry's display name, or null.
void getDisplayName(VlCore::Array const& arguments, VlCore::Variant& result);

}  // namespace TressilTalkTargets
}  // namespace VlObjects
