#pragma once
#include "SoString.h"
#include "TressilTalk.h"

namespace VlObjects {

// One custom header of a message: a link of the message's list, which owns it.
class TressilTalk::Header : public SoHeap {
public:
    Header(const char* name, const char* value, Header* next);
    Header(const char* name, long nameLength, const char* value, long valueLength, Header* next);
    ~Header() override;
    Header(const Header&) = delete;
    Header& operator=(const Header&) = delete;

    Header* mNext;
    SoString mName;
    SoString mValue;
};

}  // namespace VlObjects
