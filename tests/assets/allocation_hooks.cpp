// The replaced global operator new behind AllocationHooks.
#include "allocation_hooks.h"

#include <cstdlib>
#include <new>

AllocationHooks allocationHooks;

void* operator new(size_t size) {
    if (allocationHooks.track && size > allocationHooks.largest) allocationHooks.largest = size;
    if (allocationHooks.refuseAbove && size > allocationHooks.refuseAbove) throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
