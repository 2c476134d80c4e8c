#pragma once

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace OVN
{

/** Calls job (i) for every i in [0, numJobs) on numThreads threads, each taking the next job when it is free, and
    returns when all are done. Jobs must be independent; which thread runs which job does not matter. */
template <typename Job>
void parallelFor (int numJobs, int numThreads, const Job& job)
{
    std::atomic<int> next { 0 };
    const auto worker = [&]
    {
        for (int i = next++; i < numJobs; i = next++)
            job (i);
    };

    std::vector<std::thread> threads;
    for (int t = 1; t < std::min (numThreads, numJobs); ++t)
        threads.emplace_back (worker);
    worker();
    for (auto& thread : threads)
        thread.join();
}

} // namespace OVN
