#pragma once

#include <atomic>
#include <cstdint>

namespace kelcore::utility {

// Intrusive reference counting. Objects start with count 0; the first holder adds the first
// reference, and the release that brings the count back to 0 deletes the object.
class RefCountedInterface {
public:
    virtual void AddRefCount() const = 0;
    virtual void ReleaseRefCount() const = 0;
    virtual ~RefCountedInterface() = default;
};

class RefCountedObject : public virtual RefCountedInterface {
public:
    void AddRefCount() const override;
    void ReleaseRefCount() const override;

    // For diagnostics and tests; racy by nature when other threads hold references.
    std::uint32_t GetRefCount() const { return mRefCount.load(std::memory_order_acquire); }

protected:
    RefCountedObject() = default;
    // A copy is a new object: it does not inherit the original's holders.
    RefCountedObject(RefCountedObject const&) : RefCountedInterface() {}
    RefCountedObject& operator=(RefCountedObject const&) { return *this; }
    ~RefCountedObject() override = default;

private:
    mutable std::atomic<std::uint32_t> mRefCount {0};
};

// Found by argument-dependent lookup for boost::intrusive_ptr of any class derived from
// RefCountedInterface, whatever namespace that class lives in.
inline void intrusive_ptr_add_ref(RefCountedInterface const* object)
{
    object->AddRefCount();
}
inline void intrusive_ptr_release(RefCountedInterface const* object)
{
    object->ReleaseRefCount();
}

}  // namespace kelcore::utility
