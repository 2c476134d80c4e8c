#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

/** The times of the first blocks of new instances: each instance's first block, which becomes the iteration time,
    and the largest of its later blocks; reported as counters in percent of a block's duration. */
class FirstBlockTimes
{
public:
    /** Calls renderBlock (b) for b = 0 to numBlocks - 1 and times each call; the caller fills the input outside. */
    template <typename RenderBlock>
    void measure (benchmark::State& state, int numBlocks, RenderBlock&& renderBlock)
    {
        double largest = 0.0;

        for (int b = 0; b < numBlocks; ++b)
        {
            const auto start = std::chrono::steady_clock::now();
            renderBlock (b);
            const double elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

            if (b == 0)
            {
                firstBlocks.push_back (elapsed);
                state.SetIterationTime (elapsed);
            }
            else
            {
                largest = std::max (largest, elapsed);
            }
        }

        largestLater.push_back (largest);
    }

    void report (benchmark::State& state, double blockDuration)
    {
        if (firstBlocks.empty())
            return;

        std::sort (firstBlocks.begin(), firstBlocks.end());
        std::sort (largestLater.begin(), largestLater.end());
        state.counters["first_block_median_pct"] = 100.0 * firstBlocks[firstBlocks.size() / 2] / blockDuration;
        state.counters["first_block_largest_pct"] = 100.0 * firstBlocks.back() / blockDuration;
        state.counters["later_block_largest_median_pct"] = 100.0 * largestLater[largestLater.size() / 2] / blockDuration;
    }

private:
    std::vector<double> firstBlocks, largestLater;
};
