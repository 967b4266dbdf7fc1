#include "mk/IProperties.h"

namespace MK::PropertyKeyValue {

bool GetValue(IProperties const& properties, kelcore::utility::ImmutableString const& key, kelcore::UTF16String& text)
{
    // The holder carries the text tag, so an entry of another type makes ReadValue throw rather
    // than return false.
    SerializeableValue<kelcore::UTF16String> holder(text);
    if (!properties.ReadValue(key, holder))
        return false;
    text = holder.GetText();
    return true;
}

}  // namespace MK::PropertyKeyValue
