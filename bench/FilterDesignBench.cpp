#include "BiquadState.h"
#include "FilterDesign.h"

#include <benchmark/benchmark.h>

#include <vector>

// The cost of one design, as parameter mapping pays it on the audio thread for every EQ or bass cut change,
// and of running a record, as block processing pays it per sample and channel.

namespace
{
template <void (*designer) (OVN::BiquadCoefficients&, OVN::FilterType, double, double, double, double) noexcept>
void designOne (benchmark::State& state, OVN::FilterType type, double f, double q)
{
    OVN::BiquadCoefficients c;
    double gain = 1.0;
    for (auto _ : state)
    {
        designer (c, type, 48000.0, f, q, gain);
        benchmark::DoNotOptimize (c);
        gain = gain < 5.6 ? gain * 1.0001 : 1.0;
    }
}

void bilinearHighPass (benchmark::State& state)
{
    designOne<OVN::designBilinearBiquad> (state, OVN::FilterType::highPass, 109.0, 0.7071067811865475);
}

void bilinearFirstOrderLowShelf (benchmark::State& state)
{
    designOne<OVN::designBilinearBiquad> (state, OVN::FilterType::firstOrderLowShelf, 200.0, 0.71);
}

void matchedPeak (benchmark::State& state)
{
    designOne<OVN::designFilter> (state, OVN::FilterType::peak, 400.0, 0.3);
}

void matchedHighShelf (benchmark::State& state)
{
    designOne<OVN::designFilter> (state, OVN::FilterType::highShelf, 900.0, 0.14);
}

void runBiquad (benchmark::State& state)
{
    OVN::BiquadCoefficients c;
    OVN::designFilter (c, OVN::FilterType::peak, 48000.0, 400.0, 0.3, 3.0);
    std::vector<double> block (512, 0.25);
    OVN::BiquadState s;

    for (auto _ : state)
    {
        for (auto& x : block)
            x = s.process (c, x);
        benchmark::DoNotOptimize (block.data());
    }
    state.SetItemsProcessed (state.iterations() * static_cast<int64_t> (block.size()));
}
} // namespace

BENCHMARK (bilinearHighPass);
BENCHMARK (bilinearFirstOrderLowShelf);
BENCHMARK (matchedPeak);
BENCHMARK (matchedHighShelf);
BENCHMARK (runBiquad);

BENCHMARK_MAIN();
