/*
 * Turns a text and its arguments into a script object that keeps its own copies and puts the
 * arguments in when the contents are asked for, with UTF-8 input converted first and passed to the
 * UTF-16 factory.
 */
#include "DynamicScript.h"

#include "ScriptFactories.h"
#include "ScriptResults.h"
#include "kelcore/utility/ReplaceInString.h"
#include "kelcore/utility/StringConversion.h"

namespace VN {

DynamicScript::DynamicScript(
    kelcore::UTF16String const& text, kelcore::utility::CoercedVector<kelcore::UTF16String> const& arguments)
    : mText(text), mArguments(arguments)
{
}

kelcore::Result DynamicScript::GetScriptContents(kelcore::UTF16String& text) const
{
    // Without arguments the text is handed out as it stands and never goes through the
    // replacement.
    text = mArguments.empty() ? mText : kelcore::utility::ReplaceInString(mText, mArguments);
    return kResult_Success;
}

ScriptObject CreateDynamicScriptObject(
    kelcore::UTF16String const& text, kelcore::utility::CoercedVector<kelcore::UTF16String> const& arguments)
{
    return ScriptObject(new DynamicScript(text, arguments));
}

ScriptObject CreateDynamicScriptObject(
    std::string const& text, kelcore::utility::CoercedVector<std::string> const& arguments)
{
    kelcore::UTF16String const text16 = kelcore::utility::UTF8to16(text);
    kelcore::utility::CoercedVector<kelcore::UTF16String> arguments16;
    // The arguments keep their order and number through the conversion.
    arguments16.reserve(arguments.size());
    for (std::string const& argument : arguments)
        arguments16.push_back(kelcore::utility::UTF8to16(argument));
    return CreateDynamicScriptObject(text16, arguments16);
}

}  // namespace VN
