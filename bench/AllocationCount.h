#pragma once
// Heap allocations counted by a replaced global operator new (bench/AllocationCount.cpp), for
// the benchmarks that promise none in their timed loops.

#include <benchmark/benchmark.h>

namespace bench {

long HeapAllocations();
// False if the replacement does not see the program's allocations, which would void the count.
bool CountingWorks();
// Records the allocations since `before` and fails the benchmark when there were any.
void ReportAllocations(benchmark::State& state, long before);

}  // namespace bench
