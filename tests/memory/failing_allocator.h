// Allocation failures on demand: this test program replaces the global operator new, so that a
// test can make one chosen allocation throw std::bad_alloc, as it does when memory runs out.
#pragma once

#include <cstddef>
#include <cstdint>

// Of the allocations of at least minimumBytes, the one `skip` allocations from now throws
// std::bad_alloc (0: the next one); the ones after it succeed again. Smaller allocations never
// fail: on a real machine memory runs out when a large buffer is asked for, and the standard
// library ends the program when a small one fails inside its noexcept calls (directory
// iteration), which no caller can handle.
void FailAllocationAfter(int64_t skip, std::size_t minimumBytes);
// Disarms a failure that has not happened yet. True when the armed failure did happen.
bool StopFailingAllocations();
