// The document's title and movie-theme members.
#pragma once

#include "DocumentLiveObject.h"
#include "ScriptArguments.h"
#include "VlCore/Variant.h"

// The document's methods that put titles and movie themes on the open project.
namespace VN::DocumentTitlesAndThemes {

int ApplyTitleTemplate(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result);
int EditText(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result);
int AppTitleAnimation(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result);
int ApplyMovieTheme(DocumentLiveObject& document, ScriptArguments const& arguments, VlCore::Variant& result);

}  // namespace VN::DocumentTitlesAndThemes
