#pragma once
#include "SoString.h"

#include <cstring>

// Byte-wise text tests shared by the messaging code.
namespace TressilTalkData {

inline bool sameText(const VlObjects::SoString& a, const char* b)
{
    return a.compare(b) == 0;
}

inline bool sameText(const VlObjects::SoString& a, const VlObjects::SoString& b)
{
    return a.compare(b.text()) == 0;
}

// Response-Request lists words; like peers, a word is found anywhere in the text.
inline bool containsText(const VlObjects::SoString& text, const char* word)
{
    return std::strstr(text.text(), word) != nullptr;
}

}  // namespace TressilTalkData
