/*
 * Counts the program's heap allocations by replacing operator new, so that a benchmark can read
 * the counter before its timed loop and pass that value on to have the difference reported.
 */
#include "bench/AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<long> allocations{0};
}  // namespace

// All kept out of line: once inlined, GCC takes the free() after this new for a mismatch.
__attribute__((noinline)) void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken here for exhausted memory.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace bench {

long HeapAllocations() {
    return allocations.load();
}

bool CountingWorks() {
    const long before = HeapAllocations();
    std::vector<int> probe(1);
    // Without this the compiler could drop the unused vector together with its allocation.
    benchmark::DoNotOptimize(probe.data());
    return HeapAllocations() != before;
}

void ReportAllocations(benchmark::State& state, long before) {
    const long count = HeapAllocations() - before;
    state.counters["heap_allocs"] = static_cast<double>(count);
    if (count != 0) {
        state.SkipWithError("the engine allocated");
    }
}

}  // namespace bench
