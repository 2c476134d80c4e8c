// The two-stage convolver on the longest tail: 10 s at 48 kHz (480033 samples), tail block 8192, head blocks of 64,
// 128 and 512 samples, the host calling with blocks of the head size, one convolver and a stereo pair.
//
// Each iteration renders one tail block of audio (8192 samples) in calls of the head size and times every call.
// Counters:
//   cpu_per_audio_s        time spent in process per second of audio
//   max_call_load          the longest call divided by the audio duration of the call
//   max_over_median        the longest call divided by the median call
//   worst_phase_load       the same as max_call_load, but for each position of a call within the tail block the
//   worst_phase_over_median   median over all tail blocks first: the cost that the algorithm puts on its worst
//                          call, free of the machine's preemptions and interrupts
// "AtOnce" computes the last tail stage in the call that completes a tail block; "Spread" is the product's
// convolver, which spreads that work over the following tail block.
//
// StepCost times the steps of that work (FFTConvolver::runStep) on the last tail stage of the same response, in
// microseconds per step kind, and relative to a product of two spectra: the weights by which the steps are spread.
//
// Run alone: build/bench/kx260_convolver_bench (--benchmark_filter=channels:2 for the pair only).

#include "ConvolutionReference.h"
#include "convolver/FFTConvolver.h"
#include "convolver/TwoStageFFTConvolver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <numeric>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr std::uint64_t tailBlockSize = 8192;
constexpr std::uint64_t responseLength = 480033;
constexpr int tailBlocksMeasured = 120; // 20 s of audio

class AtOnceConvolver : public fftconvolver::TwoStageFFTConvolver
{
protected:
    void startTailProcessing() noexcept override { processTail(); }
    void waitForTailProcessing() noexcept override {}
};

const std::vector<float>& response()
{
    static const auto ir = kx260::test::decayingNoise (responseLength, 1);
    return ir;
}

double median (std::vector<double> values)
{
    std::nth_element (values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

template <typename Convolver>
void runTwoStage (benchmark::State& state)
{
    const auto blockSize = static_cast<std::uint64_t> (state.range (0));
    const auto channels = static_cast<std::size_t> (state.range (1));
    const auto callsPerTailBlock = tailBlockSize / blockSize;
    const auto& ir = response();

    std::array<Convolver, 2> convolvers;

    for (std::size_t c = 0; c < channels; ++c)
        convolvers[c].init (blockSize, tailBlockSize, ir.data(), ir.size());

    const auto input = kx260::test::noise (tailBlockSize, 2);
    std::vector<float> output (tailBlockSize);

    auto renderTailBlock = [&] (auto&& timeCall)
    {
        for (std::uint64_t call = 0; call < callsPerTailBlock; ++call)
        {
            const auto start = std::chrono::steady_clock::now();

            for (std::size_t c = 0; c < channels; ++c)
                convolvers[c].process (input.data() + call * blockSize, output.data() + call * blockSize, blockSize);

            timeCall (call, std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
        }

        benchmark::DoNotOptimize (output.data());
    };

    for (int i = 0; i < 3; ++i)
        renderTailBlock ([] (std::uint64_t, double) {});

    std::vector<std::vector<double>> timesByPhase (callsPerTailBlock);
    std::vector<double> allTimes;
    allTimes.reserve (callsPerTailBlock * tailBlocksMeasured);

    for (auto& times : timesByPhase)
        times.reserve (tailBlocksMeasured);

    for (auto _ : state)
        renderTailBlock ([&] (std::uint64_t call, double seconds)
                         {
                             timesByPhase[call].push_back (seconds);
                             allTimes.push_back (seconds);
                         });

    const double callDuration = static_cast<double> (blockSize) / sampleRate;
    const double total = std::accumulate (allTimes.begin(), allTimes.end(), 0.0);
    const double longest = *std::max_element (allTimes.begin(), allTimes.end());
    const double typical = median (allTimes);
    double worstPhase = 0.0;

    for (const auto& times : timesByPhase)
        worstPhase = std::max (worstPhase, median (times));

    state.counters["cpu_per_audio_s"] = total / (static_cast<double> (allTimes.size()) * callDuration);
    state.counters["max_call_load"] = longest / callDuration;
    state.counters["max_over_median"] = longest / typical;
    state.counters["worst_phase_load"] = worstPhase / callDuration;
    state.counters["worst_phase_over_median"] = worstPhase / typical;
}

void stepCost (benchmark::State& state)
{
    const auto& ir = response();
    fftconvolver::FFTConvolver stage;
    stage.init (tailBlockSize, ir.data() + 2 * tailBlockSize, ir.size() - 2 * tailBlockSize);
    stage.prepareSteps();

    const auto input = kx260::test::noise (tailBlockSize, 3);
    std::vector<float> output (tailBlockSize);
    const auto steps = stage.getStepCount();
    const auto segments = stage.getSegmentCount();
    std::vector<std::vector<double>> times (steps);

    for (auto _ : state)
    {
        for (std::uint64_t step = 0; step < steps; ++step)
        {
            const auto start = std::chrono::steady_clock::now();
            stage.runStep (step, input.data(), output.data());
            times[step].push_back (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
        }

        benchmark::DoNotOptimize (output.data());
    }

    auto medianOf = [&] (std::initializer_list<std::uint64_t> kinds)
    {
        std::vector<double> all;

        for (auto step : kinds)
            all.insert (all.end(), times[step].begin(), times[step].end());

        return median (all);
    };

    std::vector<double> products;

    for (std::uint64_t step = 3; step < segments + 2; ++step)
        products.insert (products.end(), times[step].begin(), times[step].end());

    const double product = median (products);
    const double halfTransform = medianOf ({ 0, 1, segments + 4, segments + 5 });
    const double pass = medianOf ({ 2, segments + 3, segments + 6 });

    state.counters["product_us"] = product * 1e6;
    state.counters["half_transform_us"] = halfTransform * 1e6;
    state.counters["pass_us"] = pass * 1e6;
    state.counters["half_transform_per_product"] = halfTransform / product;
    state.counters["pass_per_product"] = pass / product;
}

void arguments (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "block", "channels" })->ArgsProduct ({ { 64, 128, 512 }, { 1, 2 } });
    b->Iterations (tailBlocksMeasured)->Unit (benchmark::kMillisecond);
}
} // namespace

BENCHMARK_TEMPLATE (runTwoStage, fftconvolver::TwoStageFFTConvolver)->Name ("TwoStage/Spread")->Apply (arguments);
BENCHMARK_TEMPLATE (runTwoStage, AtOnceConvolver)->Name ("TwoStage/AtOnce")->Apply (arguments);

BENCHMARK (stepCost)->Name ("StepCost")->Iterations (200)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
