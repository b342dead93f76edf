// Test support: counts what operator new hands out on the current thread
// and can make every allocation fail from a chosen one on, as exhausted
// memory would. It replaces the global allocation functions, so exactly
// one source file of a test binary includes it.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>

namespace tarnquill::test_support {

struct AllocationState {
    bool active = false;
    std::size_t allowed = 0;
    std::size_t made = 0;
    std::size_t freed = 0;
};

inline thread_local AllocationState allocation_state;

/// While it lives, the thread's allocations are counted; once `allowed` of
/// them have succeeded, every later one throws std::bad_alloc.
class AllocationBudget {
public:
    explicit AllocationBudget(std::size_t allowed = std::numeric_limits<std::size_t>::max()) {
        allocation_state = {.active = true, .allowed = allowed};
    }
    AllocationBudget(const AllocationBudget&) = delete;
    AllocationBudget& operator=(const AllocationBudget&) = delete;
    ~AllocationBudget() { allocation_state.active = false; }

    [[nodiscard]] std::size_t made() const { return allocation_state.made; }
    /// Blocks freed while counting, whenever they were allocated.
    [[nodiscard]] std::size_t freed() const { return allocation_state.freed; }
};

}  // namespace tarnquill::test_support

void* operator new(std::size_t size) {
    auto& state = tarnquill::test_support::allocation_state;
    if (state.active) {
        if (state.made == state.allowed) throw std::bad_alloc();
        ++state.made;
    }
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void operator delete(void* block) noexcept {
    auto& state = tarnquill::test_support::allocation_state;
    if (block != nullptr && state.active) ++state.freed;
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
