#pragma once
#include <atomic>
#include "VlCore/Heap.h"

namespace VlCore {

// Intrusive reference count; an object starts with one reference, owned by its creator.
class Refcountable : public Heap {
public:
    Refcountable() = default;
    Refcountable(Refcountable const&) = delete;
    Refcountable& operator=(Refcountable const&) = delete;

    void addRef() const { mRefCount.fetch_add(1, std::memory_order_relaxed); }
    // Drops one reference and deletes the object with the last one.
    virtual void release() const;
    int getRefCount() const { return mRefCount.load(); }

protected:
    virtual ~Refcountable();

private:
    mutable std::atomic<int> mRefCount {1};
};

// Base of native records attached to script-side objects (setData/getData).
class Root : public Refcountable {
protected:
    ~Root() override;
};

}  // namespace VlCore
