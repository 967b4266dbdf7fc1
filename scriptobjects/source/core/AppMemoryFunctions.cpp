/*
 * C entry points for memory. appMalloc and appFree go through SoHeap while the others call the C
 * library directly, which works because SoHeap itself uses malloc and free.
 */
#include "AppMemoryFunctions.h"

#include "SoHeap.h"

#include <cstdlib>

extern "C" {

void* appMalloc(unsigned long size, void* /*context*/)
{
    return VlObjects::SoHeap::mallocHeap(size);
}

void appFree(void* block, void* /*context*/)
{
    VlObjects::SoHeap::freeHeap(block);
}

void* appRealloc(void* block, unsigned long size, void* /*context*/)
{
    return std::realloc(block, size);
}

void* appCalloc(unsigned int count, unsigned long size, void* /*context*/)
{
    return std::calloc(count, size);
}

}  // extern "C"
