/*
 * Turns an exception from a member call into one readable line and writes such lines to the host
 * log. DescribeCallFailure builds the text from the member's name, the exception's dynamic type
 * and, for an empty object, the object's own reason. ReportCallFailure adds the prefix and logs;
 * neither calls the other.
 */
#include "CallFailure.h"

#include "IllegalParameterTypeException.h"
#include "NotEnoughParametersException.h"
#include "ScriptItem.h"
#include "ScriptObject.h"
#include "base/HostLog.h"
#include "kelcore/classref/NullInterfaceException.h"
#include "kelcore/utility/StringConversion.h"

namespace KVR::Engine {
namespace {

char const kNotePrefix[] = "error: ";

// "argument 2 (time)", counted from 1 as a person counts; without the name where the row gives none.
std::string Argument(ScriptItem const& item, unsigned position)
{
    std::string text = "argument " + std::to_string(position + 1);
    if (char16_t const* const name = item.ParameterName(position))
        text += " (" + kelcore::utility::UTF16toStdString(kelcore::UTF16String(name)) + ")";
    return text;
}

}  // namespace

std::string DescribeCallFailure(ScriptItem const& item, ScriptObject const& object, std::exception const& error)
{
    std::string const member = kelcore::utility::UTF16toStdString(item.Name()) + ": ";
    if (auto const* missing = dynamic_cast<NotEnoughParametersException const*>(&error)) {
        // The unknown position is ~0u, which the + 1 in Argument would wrap round to "argument 0".
        if (missing->Position() != NotEnoughParametersException::kUnknownPosition)
            return member + Argument(item, missing->Position()) + " is missing";
        return member + "an argument is missing";
    }
    if (auto const* illegal = dynamic_cast<IllegalParameterTypeException const*>(&error)) {
        // Both tests matter: the exception's default constructor sets neither value, and appending
        // a null Expected() to a string is undefined.
        if (illegal->Position() != IllegalParameterTypeException::kUnknownPosition && illegal->Expected())
            return member + Argument(item, illegal->Position()) + " " + illegal->Expected();
        return member + "an argument has the wrong kind";
    }
    if (dynamic_cast<kelcore::classref::NullInterfaceException const*>(&error)) {
        // An empty reason drops the brackets as well.
        std::string const why = object.WhyEmpty();
        return member + "this object stands for nothing in the host" + (why.empty() ? "" : " (" + why + ")");
    }
    return member + error.what();
}

void ReportCallFailure(std::string const& text)
{
    host::HostLog::Instance().Note(kNotePrefix + text);
}

}  // namespace KVR::Engine
