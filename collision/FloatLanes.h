#pragma once
// Four floats, or four lane masks (all bits set or none), worked on at once by the
// collision queries' quick tests: four boxes of a tree's children or leaf, or the
// three corners and sides of a triangle. The compiler's vector extension: the same
// float sums and comparisons as on single floats, lane by lane, on every target.

#include <cstdint>

using FloatLanes = float __attribute__((vector_size(16)));
using LaneMask = std::int32_t __attribute__((vector_size(16)));

// The lanes whose mask is set, as bits 0 to 3.
inline unsigned laneBits(const LaneMask& mask) {
    return (mask[0] & 1u) | (mask[1] & 2u) | (mask[2] & 4u) | (mask[3] & 8u);
}
