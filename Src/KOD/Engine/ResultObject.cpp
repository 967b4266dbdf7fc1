#include "ResultObject.h"

#include "kelcore/utility/StringConversion.h"

namespace KVR::DOM {

using kelcore::utility::AsciiToUTF16;
using KVR::Engine::ScriptItem;
using KVR::Engine::ValidateOut;

ResultObject::ResultObject(bool status, kelcore::UTF16String const& info) : mStatus(status), mInfo(info)
{
    RegisterItem(ScriptItem::ConstructReadOnlyProperty(
        AsciiToUTF16("bool", 4), &ValidateOut<bool>, &ResultObject::GetStatus, this));
    RegisterItem(ScriptItem::ConstructReadOnlyProperty(
        AsciiToUTF16("string", 6), &ValidateOut<kelcore::UTF16String>, &ResultObject::GetInfoString, this));
}

ResultObject::~ResultObject() = default;

}  // namespace KVR::DOM
