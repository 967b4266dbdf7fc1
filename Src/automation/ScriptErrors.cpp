/*
 * Defines the texts that scripts see as results and error strings, converted from narrow literals
 * to UTF-16. The constants are filled during static initialisation, in the order written here, so
 * the initialiser of a global in another source file must not rely on them. Their header must stay
 * included: its extern declarations give these const objects the external linkage that other files
 * link against.
 */
#include "ScriptErrors.h"

#include "kelcore/utility/StringConversion.h"

namespace VN::ScriptErrors {

using kelcore::utility::StdToUTF16String;

kelcore::UTF16String const kSuccess = StdToUTF16String("SUCCESS");
kelcore::UTF16String const kFileError = StdToUTF16String("GetCurrentFileDirectory Error");
kelcore::UTF16String const kInputPathEmpty = StdToUTF16String("Input Path Empty");
kelcore::UTF16String const kInputFilePathDoesNotExist = StdToUTF16String("Input File Path Does Not Exist");
// A script that compares against this text would stop matching if the letters were put in the
// usual order; the same goes for "Initiliazed" below.
kelcore::UTF16String const kInsufficientInputParameters = StdToUTF16String("Insufficinet Input Parameters");
kelcore::UTF16String const kApplyTitleAnimationFunctionError = StdToUTF16String("ApplyTitleAnimation Error");
kelcore::UTF16String const kAddTextToTemplateFunctionError = StdToUTF16String("Add TextToTemplate Error");
kelcore::UTF16String const kApplyTitleTemplateFunctionError = StdToUTF16String("Input Path Empty");
kelcore::UTF16String const kApplyMovieThemeOptionsError = StdToUTF16String("ApplyMovieTheme Options Error");
kelcore::UTF16String const kApplyMovieThemeOperationError = StdToUTF16String("ApplyMovieTheme Operation Error");
kelcore::UTF16String const kSmartTaggingOperationError = StdToUTF16String("SmartTagging Operation Error");
kelcore::UTF16String const kSetSyncCatalogError = StdToUTF16String("SetSyncCatalog Operation Error");
kelcore::UTF16String const kStartSyncOnError = StdToUTF16String("StartSyncOn Operation Error");
kelcore::UTF16String const kSetSyncPrefsError = StdToUTF16String("SetSyncPrefs Operation Error");
kelcore::UTF16String const kSyncNoValidUserError = StdToUTF16String("No Valid User Error");
kelcore::UTF16String const kSyncUnkonwnError = StdToUTF16String("Unknown Error");
kelcore::UTF16String const kSyncNotInitiliazedError = StdToUTF16String("Sync Not Initiliazed Error");
kelcore::UTF16String const kOpenProjectError = StdToUTF16String("Open Project Error");

}  // namespace VN::ScriptErrors
