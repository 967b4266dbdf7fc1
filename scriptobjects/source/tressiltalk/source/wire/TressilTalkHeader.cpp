/*
 * Builds a link in front of next; deleting a link leaves its successors alone, so the list's owner
 * must walk it.
 */
#include "TressilTalkHeader.h"

namespace VlObjects {

TressilTalk::Header::Header(const char* name, const char* value, Header* next) : mNext(next), mName(name), mValue(value)
{
}

TressilTalk::Header::Header(const char* name, long nameLength, const char* value, long valueLength, Header* next)
    : mNext(next), mName(name, nameLength), mValue(value, valueLength)
{
}

TressilTalk::Header::~Header() {}

}  // namespace VlObjects
