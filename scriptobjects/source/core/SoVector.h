#pragma once
#include "SoVectorBase.h"

namespace VlObjects {

// Typed view of SoVectorBase: a list of pointers to T that never deletes them; their
// owners do.
template <class T>
class SoVector : public SoVectorBase {
public:
    long append(T* item) { return SoVectorBase::append(const_cast<void*>(static_cast<const void*>(item))); }
    bool remove(const T* item) { return SoVectorBase::remove(item); }
    T* removeAt(long index) { return static_cast<T*>(SoVectorBase::removeAt(index)); }
    T* at(long index) const { return static_cast<T*>(SoVectorBase::at(index)); }
    T* operator[](long index) const { return at(index); }
};

}  // namespace VlObjects
