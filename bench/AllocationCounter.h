#pragma once
// Counts every allocation of the benchmark program (the global operator new is
// replaced in AllocationCounter.cpp), so that a benchmark can show that a query or a
// frame allocates nothing: read the count before and after it.

#include <cstdint>

std::uint64_t allocationCount();
