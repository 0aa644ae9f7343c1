// Test helper: the test program's operator new can record its largest request and refuse large ones.
#pragma once

#include <cstddef>

struct AllocationHooks {
    bool track = false;      // record `largest` while set
    size_t largest = 0;      // the largest single request seen while tracking
    size_t refuseAbove = 0;  // when not 0, larger requests throw std::bad_alloc
};

extern AllocationHooks allocationHooks;
