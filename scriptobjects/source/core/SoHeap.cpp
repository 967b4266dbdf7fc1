/*
 * Routes object and buffer allocation to malloc and free, with allocHeap throwing where mallocHeap
 * returns null.
 */
#include "SoHeap.h"

#include <cstdlib>
#include <new>

namespace VlObjects {

SoHeap::~SoHeap() = default;

void* SoHeap::operator new(std::size_t size)
{
    return allocHeap(size);
}

void SoHeap::operator delete(void* block) noexcept
{
    freeHeap(block);
}

void* SoHeap::mallocHeap(std::size_t size) noexcept
{
    return std::malloc(size);
}

void SoHeap::freeHeap(void* block) noexcept
{
    std::free(block);
}

void* SoHeap::allocHeap(std::size_t size)
{
    // malloc may answer null for size zero, which would look like exhausted memory, so one byte is
    // asked for.
    void* block = mallocHeap(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

}  // namespace VlObjects
