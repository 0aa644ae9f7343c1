// The replaced global operator new behind AllocationHooks (every unaligned form, so that each pairs with its
// delete).
#include "allocation_hooks.h"

#include <cstdlib>
#include <new>

// The one instance every replaced operator new below reads; tests set its fields directly and
// reset them afterwards.
AllocationHooks allocationHooks;

namespace {

// The shared path of all four new forms: it records the request while tracking, refuses any
// request above a nonzero limit, and turns a zero-size request into one byte, since malloc(0) may
// return null and that would read as a failure.
void* allocate(size_t size) noexcept {
    if (allocationHooks.track && size > allocationHooks.largest) allocationHooks.largest = size;
    if (allocationHooks.refuseAbove && size > allocationHooks.refuseAbove) return nullptr;
    return std::malloc(size ? size : 1);
}

// The plain forms must throw on failure: a refusal and a failed malloc both become std::bad_alloc.
void* allocateOrThrow(size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(size_t size) {
    return allocateOrThrow(size);
}
void* operator new[](size_t size) {
    return allocateOrThrow(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
// Each delete form frees with free to match the malloc in allocate; the size and nothrow arguments
// are ignored.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
