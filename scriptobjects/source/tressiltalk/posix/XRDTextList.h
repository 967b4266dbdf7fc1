#pragma once
#include "SoString.h"
#include "SoVector.h"

namespace VlObjects {

// A list of texts handed out by the installer database, copied and owned.
class XRDTextList : public SoHeap {
public:
    XRDTextList();
    ~XRDTextList() override;
    XRDTextList(const XRDTextList&) = delete;
    XRDTextList& operator=(const XRDTextList&) = delete;

    long count() const { return mTexts.count(); }
    // Null for an index outside the list.
    const SoString* at(long index) const { return mTexts.at(index); }
    void append(const char* text);
    void clear();

private:
    SoVector<SoString> mTexts;
};

}  // namespace VlObjects
