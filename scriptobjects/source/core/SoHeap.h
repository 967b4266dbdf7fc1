#pragma once
#include <cstddef>

namespace VlObjects {

// Allocation base of the runtime and messaging classes: their objects live on the
// system allocator, and so do every buffer of the runtime (strings, vectors, locks).
class SoHeap {
public:
    virtual ~SoHeap();

    // Throws std::bad_alloc when memory is exhausted, so that no constructor ever
    // runs on a null object.
    static void* operator new(std::size_t size);
    static void operator delete(void* block) noexcept;

    // The system allocator itself: null when memory is exhausted.
    static void* mallocHeap(std::size_t size) noexcept;
    static void freeHeap(void* block) noexcept;
    // mallocHeap that throws std::bad_alloc instead of answering null.
    static void* allocHeap(std::size_t size);
};

}  // namespace VlObjects
