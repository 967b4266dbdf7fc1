/*
 * Stores a name and a value and links them in front of next.
 */
#include "TressilTalkHeader.h"

namespace VlObjects {

TressilTalk::Header::Header(const char* name, const char* value, Header* next)
    : mNext(next), mName(name), mValue(value)
{
}

TressilTalk::Header::~Header()
{
}

}  // namespace VlObjects
