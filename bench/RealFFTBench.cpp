// The choices behind fftconvolver::RealFFT, measured on FFTW directly, at the transform sizes that the convolvers
// use (2 x the head blocks 64, 128, 512 and 2 x the tail block 8192):
//   Transform/<layout>/<planner>  one forward and one inverse transform, the spectrum delivered in split form
//                                 (real and imaginary arrays) as the convolvers keep it: FFTW's interleaved layout
//                                 with a conversion pass each way, or FFTW's split-array guru interface
//   PlanFirst/<planner>           making a forward and an inverse plan with no wisdom yet: the first convolver
//                                 of a size in the process
//   PlanAgain/<planner>           the same with the wisdom of the first: every further convolver of that size
//   Execute/Own, Execute/Shared   forty objects (as many convolvers as the engine holds) transforming their own
//                                 arrays in turn, each with its own plans or all with one shared plan
//
// Run alone: build/bench/kx260_fft_bench

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace
{
constexpr unsigned planners[] = { FFTW_ESTIMATE, FFTW_MEASURE, FFTW_PATIENT };

struct FFTWFree
{
    void operator() (void* p) const noexcept { fftwf_free (p); }
};

using Floats = std::unique_ptr<float[], FFTWFree>;

Floats allocate (int count)
{
    Floats p (fftwf_alloc_real (static_cast<std::size_t> (count)));

    for (int i = 0; i < count; ++i)
        p[i] = 0.001f * static_cast<float> (i % 997) - 0.5f;

    return p;
}

struct Plans
{
    fftwf_plan forward = nullptr;
    fftwf_plan inverse = nullptr;

    Plans() = default;
    Plans (const Plans&) = delete;
    Plans& operator= (const Plans&) = delete;

    ~Plans()
    {
        if (forward != nullptr)
            fftwf_destroy_plan (forward);

        if (inverse != nullptr)
            fftwf_destroy_plan (inverse);
    }
};

/** Time-domain array, split spectrum and FFTW's interleaved bins for one transform of size n. */
struct Arrays
{
    explicit Arrays (int size)
        : n (size), bins (size / 2 + 1), time (allocate (size)), real (allocate (bins)), imag (allocate (bins)),
          interleaved (allocate (2 * bins))
    {
    }

    fftwf_complex* complexBins() noexcept { return reinterpret_cast<fftwf_complex*> (interleaved.get()); }

    int n, bins;
    Floats time, real, imag, interleaved;
};

void makeInterleavedPlans (Plans& plans, Arrays& a, unsigned flags)
{
    plans.forward = fftwf_plan_dft_r2c_1d (a.n, a.time.get(), a.complexBins(), flags | FFTW_PRESERVE_INPUT);
    plans.inverse = fftwf_plan_dft_c2r_1d (a.n, a.complexBins(), a.time.get(), flags | FFTW_DESTROY_INPUT);
}

void makeSplitPlans (Plans& plans, Arrays& a, unsigned flags)
{
    fftwf_iodim dimension { a.n, 1, 1 };
    plans.forward = fftwf_plan_guru_split_dft_r2c (1, &dimension, 0, nullptr, a.time.get(), a.real.get(), a.imag.get(),
                                                  flags | FFTW_PRESERVE_INPUT);
    plans.inverse = fftwf_plan_guru_split_dft_c2r (1, &dimension, 0, nullptr, a.real.get(), a.imag.get(), a.time.get(),
                                                  flags | FFTW_PRESERVE_INPUT);
}

void interleavedRoundTrip (const Plans& plans, Arrays& a)
{
    fftwf_execute_dft_r2c (plans.forward, a.time.get(), a.complexBins());

    for (int k = 0; k < a.bins; ++k)
    {
        a.real[k] = a.interleaved[2 * k];
        a.imag[k] = a.interleaved[2 * k + 1];
    }

    for (int k = 0; k < a.bins; ++k)
    {
        a.interleaved[2 * k] = a.real[k];
        a.interleaved[2 * k + 1] = a.imag[k];
    }

    fftwf_execute_dft_c2r (plans.inverse, a.complexBins(), a.time.get());
}

void splitRoundTrip (const Plans& plans, Arrays& a)
{
    fftwf_execute_split_dft_r2c (plans.forward, a.time.get(), a.real.get(), a.imag.get());
    fftwf_execute_split_dft_c2r (plans.inverse, a.real.get(), a.imag.get(), a.time.get());
}

void scaleBack (Arrays& a)
{
    const float scale = 1.0f / static_cast<float> (a.n);

    for (int i = 0; i < a.n; ++i)
        a.time[i] *= scale;
}

/** Arrays and plans for one layout, size and planner, made once per process, each from no wisdom, so that
    Google Benchmark's repeated runs neither plan again nor plan from the wisdom of another planner. */
template <bool interleaved>
struct Prepared
{
    Prepared (int n, unsigned flags) : arrays (n)
    {
        fftwf_forget_wisdom();

        if (interleaved)
            makeInterleavedPlans (plans, arrays, flags);
        else
            makeSplitPlans (plans, arrays, flags);
    }

    Arrays arrays;
    Plans plans;
};

template <bool interleaved>
void transform (benchmark::State& state)
{
    static std::map<std::pair<std::int64_t, std::int64_t>, std::unique_ptr<Prepared<interleaved>>> cache;
    auto& prepared = cache[{ state.range (0), state.range (1) }];

    if (prepared == nullptr)
        prepared = std::make_unique<Prepared<interleaved>> (static_cast<int> (state.range (0)), planners[state.range (1)]);

    auto& a = prepared->arrays;

    for (auto _ : state)
    {
        if (interleaved)
            interleavedRoundTrip (prepared->plans, a);
        else
            splitRoundTrip (prepared->plans, a);

        scaleBack (a);
        benchmark::DoNotOptimize (a.time.get());
    }
}

template <bool withWisdom>
void plan (benchmark::State& state)
{
    Arrays a (static_cast<int> (state.range (0)));
    const auto flags = planners[state.range (1)];
    fftwf_forget_wisdom();

    if (withWisdom)
    {
        Plans first;
        makeInterleavedPlans (first, a, flags);
    }

    for (auto _ : state)
    {
        if (! withWisdom)
            fftwf_forget_wisdom();

        Plans plans;
        makeInterleavedPlans (plans, a, flags);
        benchmark::DoNotOptimize (plans.forward);
    }
}

template <bool shared>
void execute (benchmark::State& state)
{
    constexpr int objects = 40;
    const auto n = static_cast<int> (state.range (0));
    std::vector<std::unique_ptr<Arrays>> arrays;
    std::vector<std::unique_ptr<Plans>> plans;
    fftwf_forget_wisdom();

    for (int i = 0; i < objects; ++i)
    {
        arrays.push_back (std::make_unique<Arrays> (n));

        if (! shared || i == 0)
        {
            plans.push_back (std::make_unique<Plans>());
            makeInterleavedPlans (*plans.back(), *arrays.back(), FFTW_ESTIMATE);
        }
    }

    for (auto _ : state)
        for (int i = 0; i < objects; ++i)
            interleavedRoundTrip (*plans[shared ? 0 : static_cast<std::size_t> (i)], *arrays[static_cast<std::size_t> (i)]);

    state.SetItemsProcessed (state.iterations() * objects);
}

void sizesAndPlanners (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "size", "planner" })->ArgsProduct ({ { 128, 256, 1024, 16384 }, { 0, 1, 2 } });
}
} // namespace

// planner: 0 FFTW_ESTIMATE, 1 FFTW_MEASURE, 2 FFTW_PATIENT
BENCHMARK_TEMPLATE (transform, true)->Name ("Transform/Interleaved")->Apply (sizesAndPlanners);
BENCHMARK_TEMPLATE (transform, false)->Name ("Transform/Split")->Apply (sizesAndPlanners);
BENCHMARK_TEMPLATE (plan, false)->Name ("PlanFirst")->Apply (sizesAndPlanners)->Iterations (2)->Unit (benchmark::kMillisecond);
BENCHMARK_TEMPLATE (plan, true)->Name ("PlanAgain")->Apply (sizesAndPlanners)->Iterations (20)->Unit (benchmark::kMillisecond);
BENCHMARK_TEMPLATE (execute, false)->Name ("Execute/Own")->ArgName ("size")->Arg (256)->Arg (1024)->Arg (16384);
BENCHMARK_TEMPLATE (execute, true)->Name ("Execute/Shared")->ArgName ("size")->Arg (256)->Arg (1024)->Arg (16384);

BENCHMARK_MAIN();
