#pragma once
// The few figures every part of the checker's report is made of.

#include <map>

namespace report_figures {

inline constexpr double kStepSeconds = 1.0 / 30.0;

inline double seconds(int steps) { return steps * kStepSeconds; }

inline double percent(long long part, long long whole) {
    return whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

// How many plays had each value: what a quantile needs, in room that does not grow
// with the number of plays.
using Counts = std::map<int, long long>;

// The value at a fraction of the counted values (nearest rank, as in the sorted list
// of them); 0 for none.
inline int quantile(const Counts& counts, double fraction) {
    long long total = 0;
    for (const auto& [value, count] : counts) total += count;
    if (total == 0) return 0;
    const long long rank = static_cast<long long>(fraction * static_cast<double>(total - 1) + 0.5);
    long long below = 0;
    for (const auto& [value, count] : counts) {
        below += count;
        if (rank < below) return value;
    }
    return counts.rbegin()->first;
}

inline int largest(const Counts& counts) { return counts.empty() ? 0 : counts.rbegin()->first; }

inline void addCounts(Counts& total, const Counts& more) {
    for (const auto& [value, count] : more) total[value] += count;
}

}  // namespace report_figures
