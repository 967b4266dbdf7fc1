#pragma once
// Memory functions of the runtime in the shape a C security service expects
// (allocate, free, resize, counted allocation, each with an unused context).

extern "C" {
__attribute__((visibility("default"))) void* appMalloc(unsigned long size, void* context);
__attribute__((visibility("default"))) void appFree(void* block, void* context);
__attribute__((visibility("default"))) void* appRealloc(void* block, unsigned long size, void* context);
__attribute__((visibility("default"))) void* appCalloc(unsigned int count, unsigned long size, void* context);
}
