/*
 * Routes allocation through malloc and free, throwing on failure, and deletes a counted object
 * when its last reference goes.
 */
#include "VlCore/Heap.h"
#include "VlCore/Refcountable.h"
#include <cstdlib>
#include <new>

namespace VlCore {

void* Heap::operator new(std::size_t size)
{
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void Heap::operator delete(void* block) noexcept
{
    std::free(block);
}
void* Heap::operator new[](std::size_t size)
{
    return Heap::operator new(size);
}
void Heap::operator delete[](void* block) noexcept
{
    std::free(block);
}

Refcountable::~Refcountable() = default;

void Refcountable::release() const
{
    // Acquire-release order makes other threads' earlier writes visible to the one that deletes.
    if (mRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

Root::~Root() = default;

}  // namespace VlCore
