/*
 * Runs two timed callbacks once per benchmark iteration, alternating which goes first. It reports
 * B's time as the iteration's manual time and adds both times to running totals.
 */
#include "bench/alternating_runs.h"

namespace vellumo::bench {

bool RunAlternating(benchmark::State& state, const std::function<double()>& a, const std::function<double()>& b,
                    const char* failure, AlternatingTotals* totals)
{
    int round = 0;
    for (auto _ : state) {
        double aSeconds = 0;
        double bSeconds = 0;
        if (round++ % 2 == 0) {
            aSeconds = a();
            bSeconds = b();
        } else {
            bSeconds = b();
            aSeconds = a();
        }
        // One failed side ends the run, and the totals keep only completed iterations.
        if (aSeconds < 0 || bSeconds < 0) {
            state.SkipWithError(failure);
            return false;
        }
        state.SetIterationTime(bSeconds);
        totals->a += aSeconds;
        totals->b += bSeconds;
    }
    return true;
}

} // namespace vellumo::bench
