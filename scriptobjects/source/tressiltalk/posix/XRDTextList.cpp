/*
 * Copies each appended text to the heap and deletes the copies on clear and on destruction.
 */
#include "XRDTextList.h"

namespace VlObjects {

XRDTextList::XRDTextList() {}

XRDTextList::~XRDTextList()
{
    clear();
}

void XRDTextList::append(const char* text)
{
    mTexts.append(new SoString(text));
}

void XRDTextList::clear()
{
    while (mTexts.count() > 0)
        delete mTexts.removeAt(mTexts.count() - 1);
}

}  // namespace VlObjects
