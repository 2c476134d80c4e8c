// The product engine: preparation time by rate, the memory of a prepared engine, and the CPU time of block
// processing with the largest block relative to the block's duration, on the embedded responses.
//
// Where zita-convolver is installed, the comparison with it: the engine at Damper 9 and zita-convolver running the
// same 10 s tail on two channels, both on one core. Alone:
//     taskset -c 2 kx260_engine_bench --benchmark_filter='cpuTime'

#include "FirstBlockTimes.h"
#include "KX260Dsp.h"
#include "ParameterIndex.h"
#include "convolver/Arithmetic.h"

#include <benchmark/benchmark.h>

#if KX260_HAVE_ZITA_CONVOLVER
    #include <sched.h>
    #include <zita-convolver.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <malloc.h>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <time.h>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double secondsSince (Clock::time_point start) { return std::chrono::duration<double> (Clock::now() - start).count(); }

/** CPU time of the whole process, all threads (zita-convolver computes its longer partitions in threads of its own). */
double processCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) + 1.0e-9 * static_cast<double> (t.tv_nsec);
}

std::size_t heapInUse()
{
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

//==============================================================================
// Preparation: a new engine's full setup, as a host's first preparation of an instance.

void prepareAtRate (benchmark::State& state)
{
    const double rate = static_cast<double> (state.range (0));

    for (auto _ : state)
    {
        auto engine = std::make_unique<OVN::KX260Dsp>();
        const auto start = Clock::now();
        engine->prepare (rate, 512, 2, 2);
        state.SetIterationTime (secondsSince (start));
        benchmark::DoNotOptimize (engine.get());
    }

    state.SetLabel (std::to_string (state.range (0)) + " Hz, blocks of 512, stereo");
}

BENCHMARK (prepareAtRate)
    ->Arg (44100)->Arg (48000)->Arg (96000)->Arg (192000)
    ->Arg (50000) // an odd rate: 25 / 24 from the 48 kHz set
    ->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (5);

// Rates whose ratio is approximated: 47999 Hz by 1 / 1 from the 48 kHz set, 45678 Hz by 59 / 62 from it.
BENCHMARK (prepareAtRate)->Arg (47999)->Arg (45678)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);

//==============================================================================
// Memory held by one prepared engine by rate, and at 48 kHz the part of it in its forty convolvers.

void preparedMemory (benchmark::State& state)
{
    const double rate = static_cast<double> (state.range (0));
    const int blockSize = static_cast<int> (state.range (1));
    constexpr double mb = 1024.0 * 1024.0;

    for (auto _ : state)
    {
        const auto before = heapInUse();
        auto engine = std::make_unique<OVN::KX260Dsp>();
        engine->prepare (rate, blockSize, 2, 2);
        state.counters["engine_MB"] = static_cast<double> (heapInUse() - before) / mb;

        if (rate != 48000.0 || blockSize != 512)
            continue;

        // One slot's pair of tail convolvers as the engine builds it: for the longest tail, head 512, tail block
        // 8192, the second reading the first's spectra.
        const auto& set = OVN::embeddedImpulseResponses().set48k;
        const auto beforeTail = heapInUse();
        fftconvolver::TwoStageFFTConvolver tails[2];

        for (auto& tail : tails)
            tail.init (512, 8192, set.tailImpulseResponses[9], static_cast<std::uint64_t> (set.tailLengths[9]));

        tails[1].shareResponseOf (tails[0]);
        const auto tailPair = heapInUse() - beforeTail;

        const std::vector<float> zeros (4800, 0.0f);
        const auto beforeEarly = heapInUse();
        fftconvolver::TwoStageFFTConvolver early;
        early.init (512, 8192, zeros.data(), zeros.size());
        const auto earlyConvolver = heapInUse() - beforeEarly;

        state.counters["tail_convolvers_MB"] = 10.0 * static_cast<double> (tailPair) / mb;
        state.counters["early_convolvers_MB"] = 20.0 * static_cast<double> (earlyConvolver) / mb;
    }

    state.SetLabel (std::to_string (state.range (0)) + " Hz, blocks of " + std::to_string (blockSize)
                    + ", stereo; the responses are the embedded ones, not copied");
}

BENCHMARK (preparedMemory)
    ->Args ({ 44100, 512 })->Args ({ 48000, 512 })->Args ({ 96000, 512 })->Args ({ 192000, 512 })
    ->Args ({ 48000, 64 })
    ->Iterations (1)->Unit (benchmark::kMillisecond);

//==============================================================================
// Block processing, stereo at 48 kHz. Each scenario runs a warm-up, then measures every block of its span.

struct Scenario
{
    double warmUpSeconds;
    double measuredSeconds;
    std::function<void (OVN::KX260Dsp&)> setUp;
    /** Called before each block with the time in seconds since the start of the measured span (negative during the
        warm-up). */
    std::function<void (OVN::KX260Dsp&, double)> beforeBlock;
    /** The input is noise at -12 dBFS, or silence from this time on (seconds into the measured span). */
    double silenceFrom = 1.0e9;
};

void runScenario (benchmark::State& state, const Scenario& scenario)
{
    const int blockSize = static_cast<int> (state.range (0));
    constexpr double fs = 48000.0;

    for (auto _ : state)
    {
        OVN::KX260Dsp engine;
        engine.prepare (fs, blockSize, 2, 2);
        engine.setParameter (OVN::ParameterIndex::mix, 0.5f);
        scenario.setUp (engine);

        std::mt19937 generator (7);
        std::uniform_real_distribution<float> noise (-0.25f, 0.25f);
        std::vector<float> left (static_cast<std::size_t> (blockSize));
        std::vector<float> right (static_cast<std::size_t> (blockSize));
        float* channels[] = { left.data(), right.data() };

        const auto warmUpBlocks = static_cast<std::int64_t> (scenario.warmUpSeconds * fs / blockSize);
        const auto measuredBlocks = static_cast<std::int64_t> (scenario.measuredSeconds * fs / blockSize);
        std::vector<double> times;
        times.reserve (static_cast<std::size_t> (measuredBlocks));

        for (std::int64_t b = -warmUpBlocks; b < measuredBlocks; ++b)
        {
            const double t = static_cast<double> (b * blockSize) / fs;
            const bool silent = t >= scenario.silenceFrom;

            for (int i = 0; i < blockSize; ++i)
            {
                left[static_cast<std::size_t> (i)] = silent ? 0.0f : noise (generator);
                right[static_cast<std::size_t> (i)] = silent ? 0.0f : noise (generator);
            }

            if (scenario.beforeBlock)
                scenario.beforeBlock (engine, t);

            const auto start = Clock::now();
            engine.process (blockSize, channels, channels);
            const double elapsed = secondsSince (start);

            if (b >= 0)
                times.push_back (elapsed);

            benchmark::DoNotOptimize (left.data());
        }

        const double total = std::accumulate (times.begin(), times.end(), 0.0);
        auto sorted = times;
        std::sort (sorted.begin(), sorted.end());
        const double median = sorted[sorted.size() / 2];
        const double largest = sorted.back();
        const double blockDuration = blockSize / fs;

        state.SetIterationTime (total);
        state.counters["cpu_s_per_audio_s"] = total / scenario.measuredSeconds;
        state.counters["largest_block_pct"] = 100.0 * largest / blockDuration;
        state.counters["p999_block_pct"] = 100.0 * sorted[sorted.size() * 999 / 1000] / blockDuration;
        state.counters["largest_over_median"] = largest / median;
    }
}

void setDamper9 (OVN::KX260Dsp& engine) { engine.setParameter (OVN::ParameterIndex::damper, 9.0f); }

// The defaults ("Stereo", Damper 4), past a warm-up in which the tails fill.
void defaults (benchmark::State& state) { runScenario (state, { 8.0, 20.0, [] (OVN::KX260Dsp&) {}, {} }); }

// Damper 9 (a 10 s tail) in "Stereo", chosen before the first block, past a warm-up in which the tail fills.
void damper9 (benchmark::State& state) { runScenario (state, { 12.0, 20.0, setDamper9, {} }); }

// Damper 9, the input silent after the warm-up: the tails decay toward zero and must not cost more.
void damper9Silence (benchmark::State& state)
{
    Scenario s { 12.0, 30.0, setDamper9, {} };
    s.silenceFrom = 0.0;
    runScenario (state, s);
}

// One cross-fade at Damper 9: a Plate Size change; measured from the change through the old slot's life
// (the deferral, the load of the new slot and 11.1 s of two sounding slots).
void damper9CrossFade (benchmark::State& state)
{
    runScenario (state, { 12.0, 13.0, setDamper9, [] (OVN::KX260Dsp& engine, double t) {
                             if (t == 0.0)
                                 engine.setParameter (OVN::ParameterIndex::plateSize, 0.6f);
                         } });
}

// The ring full: a change every 1.1 s for 12 s at Damper 9, measured over those 12 s and one more.
void damper9RingFull (benchmark::State& state)
{
    runScenario (state, { 12.0, 13.0, setDamper9, [next = 0.0] (OVN::KX260Dsp& engine, double t) mutable {
                             if (t >= next && t < 12.0)
                             {
                                 engine.setParameter (OVN::ParameterIndex::plateSize, static_cast<float> (std::fmod (next, 1.0)));
                                 next += 1.1;
                             }
                         } });
}

//==============================================================================
// CPU time per audio second, all threads of the process counted, on noise made before the clock starts: the
// engine at Damper 9 past its first cross-fade, and zita-convolver running the same tail on two channels.

constexpr double comparisonRate = 48000.0;
constexpr double comparisonSeconds = 20.0;

/** 12 s of warm-up (the engine's first cross-fade, whose old slot lives 11.1 s, and every partition of both), then
    the measured span, as a whole number of blocks each. */
struct ComparisonInput
{
    explicit ComparisonInput (int blockSize)
        : warmUpBlocks (static_cast<std::size_t> (12.0 * comparisonRate) / blockSize),
          measuredBlocks (static_cast<std::size_t> (comparisonSeconds * comparisonRate) / blockSize),
          left (noise (blockSize, 7)),
          right (noise (blockSize, 8))
    {
    }

    std::vector<float> noise (int blockSize, unsigned seed) const
    {
        std::mt19937 generator (seed);
        std::uniform_real_distribution<float> distribution (-0.25f, 0.25f);
        std::vector<float> samples ((warmUpBlocks + measuredBlocks) * static_cast<std::size_t> (blockSize));

        for (auto& s : samples)
            s = distribution (generator);

        return samples;
    }

    /** Runs block (left, right) over the warm-up, then over the measured span, which it reports. */
    template <typename Block>
    void run (benchmark::State& state, int blockSize, Block&& block) const
    {
        const auto n = static_cast<std::size_t> (blockSize);

        for (std::size_t b = 0; b < warmUpBlocks; ++b)
            block (left.data() + b * n, right.data() + b * n);

        const double start = processCpuSeconds();

        for (std::size_t b = warmUpBlocks; b < warmUpBlocks + measuredBlocks; ++b)
            block (left.data() + b * n, right.data() + b * n);

        const double cpuSeconds = processCpuSeconds() - start;
        state.SetIterationTime (cpuSeconds);
        state.counters["cpu_s_per_audio_s"] = cpuSeconds / (static_cast<double> (measuredBlocks * n) / comparisonRate);
    }

    std::size_t warmUpBlocks;
    std::size_t measuredBlocks;
    std::vector<float> left;
    std::vector<float> right;
};

void cpuTimeEngineDamper9 (benchmark::State& state)
{
    const int blockSize = static_cast<int> (state.range (0));
    const ComparisonInput input (blockSize);
    std::vector<float> outLeft (static_cast<std::size_t> (blockSize));
    std::vector<float> outRight (static_cast<std::size_t> (blockSize));

    for (auto _ : state)
    {
        OVN::KX260Dsp engine;
        engine.prepare (comparisonRate, blockSize, 2, 2);
        engine.setParameter (OVN::ParameterIndex::mix, 0.5f);
        setDamper9 (engine);

        input.run (state, blockSize, [&] (const float* left, const float* right) {
            std::copy_n (left, blockSize, outLeft.data());
            std::copy_n (right, blockSize, outRight.data());
            float* channels[] = { outLeft.data(), outRight.data() };
            engine.process (blockSize, channels, channels);
            benchmark::DoNotOptimize (outLeft.data());
        });
    }

    state.SetLabel (std::string ("Damper 9, Stereo, products ") + fftconvolver::getProductPathName (fftconvolver::getProductPath()));
}

BENCHMARK (cpuTimeEngineDamper9)->Arg (64)->Arg (512)->UseManualTime()->Iterations (1)->Unit (benchmark::kMillisecond);

#if KX260_HAVE_ZITA_CONVOLVER
void cpuTimeZitaConvolver (benchmark::State& state)
{
    const int blockSize = static_cast<int> (state.range (0));
    const ComparisonInput input (blockSize);
    const auto& set = OVN::embeddedImpulseResponses().set48k;
    std::vector<float> tail (set.tailImpulseResponses[9], set.tailImpulseResponses[9] + set.tailLengths[9]);
    const auto length = static_cast<std::uint32_t> (tail.size());

    for (auto _ : state)
    {
        Convproc convolver;

        // Partitions from the block size up to 8192, as the engine's two stages; two separate channels.
        if (convolver.configure (2, 2, length, static_cast<std::uint32_t> (blockSize),
                                 static_cast<std::uint32_t> (std::max (blockSize, 64)), Convproc::MAXPART, 0.5f) != 0
            || convolver.impdata_create (0, 0, 1, tail.data(), 0, static_cast<std::int32_t> (length)) != 0
            || convolver.impdata_create (1, 1, 1, tail.data(), 0, static_cast<std::int32_t> (length)) != 0
            || convolver.start_process (0, SCHED_OTHER) != 0)
        {
            state.SkipWithError ("zita-convolver refused the configuration");
            return;
        }

        input.run (state, blockSize, [&] (const float* left, const float* right) {
            std::copy_n (left, blockSize, convolver.inpdata (0));
            std::copy_n (right, blockSize, convolver.inpdata (1));
            convolver.process (true); // waits for every partition that is due: no late, missing output
            benchmark::DoNotOptimize (convolver.outdata (0));
        });

        convolver.stop_process();
        convolver.cleanup();
    }

    state.SetLabel ("the Damper 9 tail on two channels, partitions " + std::to_string (std::max (blockSize, 64)) + " to 8192");
}

BENCHMARK (cpuTimeZitaConvolver)->Arg (64)->Arg (512)->UseManualTime()->Iterations (1)->Unit (benchmark::kMillisecond);
#endif

BENCHMARK (defaults)->Arg (64)->Arg (512)->UseManualTime()->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (damper9)->Arg (64)->Arg (512)->UseManualTime()->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (damper9Silence)->Arg (64)->Arg (512)->UseManualTime()->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (damper9CrossFade)->Arg (64)->Arg (512)->UseManualTime()->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (damper9RingFull)->Arg (64)->Arg (512)->UseManualTime()->Iterations (1)->Unit (benchmark::kMillisecond);

//==============================================================================
// The start of playback: a new engine, prepared, receives the values of a restored state that changes all four
// response-choosing parameters (as the processor's first block pushes them), then renders its first second. The
// first block's time includes the pushes; the largest later block shows what the load of the slot costs while it
// is spread over the blocks.

void firstBlockAfterRestore (benchmark::State& state)
{
    const int blockSize = static_cast<int> (state.range (0));
    constexpr double fs = 48000.0;
    FirstBlockTimes times;

    for (auto _ : state)
    {
        OVN::KX260Dsp engine;
        engine.prepare (fs, blockSize, 2, 2);

        // A second of noise, rendered in place block by block.
        const auto length = static_cast<std::size_t> (fs);
        std::mt19937 generator (11);
        std::uniform_real_distribution<float> noise (-0.25f, 0.25f);
        std::vector<float> left (length), right (length);
        std::generate (left.begin(), left.end(), [&] { return noise (generator); });
        std::generate (right.begin(), right.end(), [&] { return noise (generator); });

        times.measure (state, static_cast<int> (length) / blockSize, [&] (int b) {
            if (b == 0)
            {
                engine.setParameter (OVN::ParameterIndex::plateMode, 1.0f);
                engine.setParameter (OVN::ParameterIndex::material, 4.0f);
                engine.setParameter (OVN::ParameterIndex::plateSize, 0.8f);
                engine.setParameter (OVN::ParameterIndex::damper, 9.0f);
                engine.setParameter (OVN::ParameterIndex::mix, 0.5f);
            }

            const auto offset = static_cast<std::size_t> (b * blockSize);
            float* channels[] = { left.data() + offset, right.data() + offset };
            engine.process (blockSize, channels, channels);
            benchmark::DoNotOptimize (channels[0]);
        });
    }

    times.report (state, blockSize / fs);
    state.SetLabel ("48 kHz, stereo; the first block with the pushes of a restored Plate Mode, Material, Plate Size "
                    "and Damper; percent of the block's duration");
}

BENCHMARK (firstBlockAfterRestore)->Arg (64)->Arg (512)->UseManualTime()->Iterations (20)->Unit (benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
