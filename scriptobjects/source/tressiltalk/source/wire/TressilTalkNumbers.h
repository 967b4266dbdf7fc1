#pragma once
#include "SoString.h"

// Numbers in the registry's texts (versions, group versions), read and written the same
// way whatever the process locale.
namespace TressilTalkUtils {

// The decimal number at the start of text (after blanks, with an optional sign); 0 when
// there is none.
double leadingNumber(const char* text);
inline double leadingNumber(const VlObjects::SoString& text)
{
    return leadingNumber(text.text());
}

// The shortest decimal text that reads back as the same value: 2 for 2.0, 2.5 for 2.5.
VlObjects::SoString numberText(double value);

}  // namespace TressilTalkUtils
