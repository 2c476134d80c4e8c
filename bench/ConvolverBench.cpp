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
// Products times the spectrum products of the engine's head stages at 64-sample blocks on every product path the
// processor has: per block, the 329 products of 65 bins of a stereo pair of early (4800 samples) and tail convolvers,
// spectra laid out as the convolvers hold them; in microseconds per block. paired:1 lets the second channel's tail
// convolver read the first's response spectra and forms the two tail convolvers' products in one pass, as the engine
// does while the chains are in step.
//
// Run alone: build/bench/kx260_convolver_bench (--benchmark_filter=channels:2 for the pair only).

#include "ConvolutionReference.h"
#include "convolver/Arithmetic.h"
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

void products (benchmark::State& state)
{
    const auto path = static_cast<fftconvolver::ProductPath> (state.range (0));
    const bool paired = state.range (1) != 0;
    const auto previous = fftconvolver::getProductPath();

    if (! fftconvolver::setProductPath (path))
    {
        state.SkipWithError ("the processor lacks this path");
        return;
    }

    // Per channel: the early convolver's head stage (74 older segments), the tail convolver's head stage (127) and
    // its first tail stage (128).
    constexpr std::uint64_t bins = 65;
    const std::array<std::size_t, 6> stageTerms { 74, 127, 128, 74, 127, 128 };
    std::vector<std::vector<fftconvolver::SplitSpectrum>> responses (stageTerms.size());
    std::vector<std::vector<fftconvolver::SplitSpectrum>> inputs (stageTerms.size());
    std::vector<std::vector<fftconvolver::ProductTerm>> terms (stageTerms.size());
    std::vector<fftconvolver::SplitSpectrum> sums (stageTerms.size());
    const auto values = kx260::test::noise (bins, 3);

    for (std::size_t s = 0; s < stageTerms.size(); ++s)
    {
        responses[s].resize (stageTerms[s]);
        inputs[s].resize (stageTerms[s]);
        sums[s].resize (bins);

        for (std::size_t k = 0; k < stageTerms[s]; ++k)
        {
            for (auto* spectrum : { &responses[s][k], &inputs[s][k] })
            {
                spectrum->resize (bins);
                std::copy (values.begin(), values.end(), spectrum->real.data());
                std::copy (values.begin(), values.end(), spectrum->imag.data());
            }

            // The second tail convolver's stages (4, 5) read the first's responses (1, 2) when paired.
            const auto& h = paired && s >= 4 ? responses[s - 3][k] : responses[s][k];
            terms[s].push_back ({ h.real.data(), h.imag.data(), inputs[s][k].real.data(), inputs[s][k].imag.data() });
        }
    }

    for (auto _ : state)
        for (std::size_t s = 0; s < stageTerms.size(); ++s)
        {
            if (paired && s >= 4)
                continue;

            sums[s].setZero();

            if (paired && (s == 1 || s == 2))
            {
                sums[s + 3].setZero();
                fftconvolver::complexMultiplyAccumulate (sums[s], sums[s + 3], terms[s].data(), terms[s + 3].data(),
                                                         terms[s].size());
            }
            else
            {
                fftconvolver::complexMultiplyAccumulate (sums[s], terms[s].data(), terms[s].size());
            }

            benchmark::DoNotOptimize (sums[s].real.data());
        }

    fftconvolver::setProductPath (previous);
    state.SetLabel (fftconvolver::getProductPathName (path));
}

void arguments (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "block", "channels" })->ArgsProduct ({ { 64, 128, 512 }, { 1, 2 } });
    b->Iterations (tailBlocksMeasured)->Unit (benchmark::kMillisecond);
}
} // namespace

BENCHMARK_TEMPLATE (runTwoStage, fftconvolver::TwoStageFFTConvolver)->Name ("TwoStage/Spread")->Apply (arguments);
BENCHMARK_TEMPLATE (runTwoStage, AtOnceConvolver)->Name ("TwoStage/AtOnce")->Apply (arguments);

BENCHMARK (products)->ArgNames ({ "path", "paired" })->ArgsProduct ({ { 0, 1, 2 }, { 0, 1 } })->Unit (benchmark::kMicrosecond);

BENCHMARK (stepCost)->Name ("StepCost")->Iterations (200)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
