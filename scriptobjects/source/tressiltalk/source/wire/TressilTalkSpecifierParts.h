#pragma once
#include "TressilTalkSpecifier.h"

namespace VlObjects {

// Each part of a specifier's text; an absent part is empty.
struct TressilTalk::Specifier::Parts {
    SoString app;
    SoString instance;
    SoString version;
    SoString locale;
    SoString suffix;
};

}  // namespace VlObjects
