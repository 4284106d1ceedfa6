#include "failing_allocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Allocations left before the one that fails; negative when none is armed.
std::atomic<int64_t> allocationsLeft{-1};
std::atomic<std::size_t> smallest{0};
std::atomic<bool> failed{false};

void* Allocate(std::size_t size) {
    if (allocationsLeft.load(std::memory_order_relaxed) >= 0 && size >= smallest &&
        allocationsLeft.fetch_sub(1) == 0) {
        failed = true;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
}  // namespace

void FailAllocationAfter(int64_t skip, std::size_t minimumBytes) {
    failed = false;
    smallest = minimumBytes;
    allocationsLeft = skip;
}

bool StopFailingAllocations() {
    allocationsLeft = -1;
    return failed.exchange(false);
}

// Every form of plain new and delete goes through malloc and free, so that the pairs stay
// matched whichever of them the program, the libraries or a sanitizer calls.
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
