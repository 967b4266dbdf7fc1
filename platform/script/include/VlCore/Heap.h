#pragma once
#include <cstddef>

namespace VlCore {

// Allocation base of objects the scripting core hands around by pointer; keeps them on one heap.
class Heap {
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* block) noexcept;
    static void* operator new[](std::size_t size);
    static void operator delete[](void* block) noexcept;
};

}  // namespace VlCore
