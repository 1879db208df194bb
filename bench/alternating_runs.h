#pragma once

#include <benchmark/benchmark.h>

#include <functional>

namespace vellumo::bench {

// The seconds two sides of a ratio took in all, over the benchmark's iterations.
struct AlternatingTotals {
    double a = 0;
    double b = 0;
};

// Times side A and side B once per iteration, A first in one and B first in
// the next, so neither gains from the order; each side returns its seconds, or
// a negative number when its run failed, which skips the benchmark with
// `failure`. The iteration's time is B's. False when skipped.
bool RunAlternating(benchmark::State& state, const std::function<double()>& a, const std::function<double()>& b,
                    const char* failure, AlternatingTotals* totals);

} // namespace vellumo::bench
