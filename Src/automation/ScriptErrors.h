// The error texts the document's members leave and give.
#pragma once

#include "kelcore/UTF16String.h"

// The entry layer's error texts, which the document object's members leave for
// document.getErrorString() or give as their result. Scripts compare them as they are, spelling
// included.
namespace VN::ScriptErrors {

extern kelcore::UTF16String const kSuccess;
extern kelcore::UTF16String const kFileError;
extern kelcore::UTF16String const kInputPathEmpty;
extern kelcore::UTF16String const kInputFilePathDoesNotExist;
extern kelcore::UTF16String const kInsufficientInputParameters;
extern kelcore::UTF16String const kApplyTitleAnimationFunctionError;
extern kelcore::UTF16String const kAddTextToTemplateFunctionError;
extern kelcore::UTF16String const kApplyTitleTemplateFunctionError;
extern kelcore::UTF16String const kApplyMovieThemeOptionsError;
extern kelcore::UTF16String const kApplyMovieThemeOperationError;
extern kelcore::UTF16String const kSmartTaggingOperationError;
extern kelcore::UTF16String const kSetSyncCatalogError;
extern kelcore::UTF16String const kStartSyncOnError;
extern kelcore::UTF16String const kSetSyncPrefsError;
extern kelcore::UTF16String const kSyncNoValidUserError;
extern kelcore::UTF16String const kSyncUnkonwnError;
extern kelcore::UTF16String const kSyncNotInitiliazedError;
extern kelcore::UTF16String const kOpenProjectError;

}  // namespace VN::ScriptErrors
