#pragma once
// The few figures every part of the checker's report is made of.

#include <algorithm>
#include <vector>

namespace report_figures {

inline constexpr double kStepSeconds = 1.0 / 30.0;

inline double seconds(int steps) { return steps * kStepSeconds; }

inline double percent(long long part, long long whole) {
    return whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

// The value at a fraction of a sorted list (nearest rank); 0 for none.
inline int quantile(const std::vector<int>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    const size_t k = static_cast<size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(k, sorted.size() - 1)];
}

}  // namespace report_figures
