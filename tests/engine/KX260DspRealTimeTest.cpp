#include "AllocationCounter.h"
#include "EngineTestSupport.h"
#include "SyntheticImpulseResponses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#if defined(__SSE__)
 #include <xmmintrin.h>
#endif

namespace
{
using namespace OVN;
using namespace kx260::test;

constexpr double fs = 48000.0;

/** A random plain value for a parameter: often an end of its range. */
float randomValue (int index, std::mt19937& generator)
{
    const bool corner = std::uniform_int_distribution<int> (0, 3) (generator) == 0;
    const auto pick = [&] (int count) {
        return static_cast<float> (std::uniform_int_distribution<int> (0, count - 1) (generator));
    };

    switch (index)
    {
        case ParameterIndex::power: return std::uniform_int_distribution<int> (0, 9) (generator) == 0 ? 0.0f : 1.0f;
        case ParameterIndex::plateMode: return pick (3);
        case ParameterIndex::material: return pick (6);
        case ParameterIndex::damper: return pick (10);
        default: return corner ? pick (2) : std::uniform_real_distribution<float> (0.0f, 1.0f) (generator);
    }
}

TEST (KX260DspRealTime, NothingAllocatesAfterPrepare)
{
    KX260Dsp engine (sharedTestLibrary());
    const KX260DspInspector inspect (engine);
    engine.prepare (fs, 512, 2, 2);

    std::vector<float> left (2048, 0.1f);
    std::vector<float> right (2048, -0.1f);
    float* channels[] = { left.data(), right.data() };
    std::vector<double> leftDouble (512, 0.1);
    double* doubles[] = { leftDouble.data(), leftDouble.data() };

    const AllocationCounter counter;

    // Before the first block: the selections replace the current slot's responses, and the first block begins
    // their load.
    for (int index = 0; index < numParameterIndices; ++index)
        engine.setParameter (index, 0.7f);

    engine.process (512, channels, channels);
    engine.process (512, doubles, doubles);

    // After it: a deferred selection, then the load of its slot at the start of the next block; a block longer
    // than the prepared maximum; an empty block; the meter.
    engine.setParameter (ParameterIndex::material, 4.0f);
    engine.setParameter (ParameterIndex::plateMode, 0.0f);

    for (int b = 0; b < 100; ++b)
        engine.process (b % 10 == 0 ? 2048 : 512, channels, channels);

    engine.process (0, channels, channels);
    const double meter = engine.getMeterValue (0);

    EXPECT_EQ (counter.allocations(), 0u);
    EXPECT_EQ (counter.frees(), 0u);
    EXPECT_EQ (inspect.ringIndex(), 1); // the deferred selection did happen
    EXPECT_GT (meter, 0.0);
}

TEST (KX260DspRealTime, ARestoredStateAllocatesNothingAndLoadsNoSlotAtOnce)
{
    // After a preparation the processor's first block pushes what a restored state changed, all four parameters
    // that choose responses among them, and renders. Nothing of it allocates, and the first block only begins the
    // load of the slot: the rest follows over the next blocks.
    KX260Dsp engine (sharedTestLibrary());
    const KX260DspInspector inspect (engine);
    engine.prepare (fs, 64, 2, 2);

    std::vector<float> left (64, 0.1f);
    std::vector<float> right (64, -0.1f);
    float* channels[] = { left.data(), right.data() };

    const AllocationCounter counter;
    const std::pair<int, float> restored[] = {
        { ParameterIndex::plateMode, 1.0f }, { ParameterIndex::material, 4.0f }, { ParameterIndex::bassCut, 0.3f },
        { ParameterIndex::preDelay, 0.2f },  { ParameterIndex::plateSize, 0.8f }, { ParameterIndex::damper, 9.0f },
        { ParameterIndex::eq2, 0.7f },       { ParameterIndex::mix, 0.5f },
    };

    for (const auto& [index, value] : restored)
        engine.setParameter (index, value);

    engine.process (64, channels, channels);
    const int loadingAfterFirstBlock = inspect.loadingSlot();

    for (int b = 0; b < 200; ++b)
        engine.process (64, channels, channels);

    EXPECT_EQ (counter.allocations(), 0u);
    EXPECT_EQ (counter.frees(), 0u);
    EXPECT_EQ (loadingAfterFirstBlock, 0);
    EXPECT_EQ (inspect.loadingSlot(), -1);
    EXPECT_EQ (inspect.ringIndex(), 0);
    EXPECT_EQ (inspect.fadingActive(), 0);
}

#if defined(__SSE__)
TEST (KX260DspRealTime, RestoresTheCallersFloatingPointMode)
{
    KX260Dsp engine (sharedTestLibrary());
    engine.prepare (fs, 64, 2, 2);
    std::vector<float> left (64, 0.1f);
    std::vector<float> right (64, 0.1f);
    float* channels[] = { left.data(), right.data() };

    const unsigned int saved = _mm_getcsr();
    const unsigned int withoutFlushing = saved & ~0x8040u;
    _mm_setcsr (withoutFlushing);
    engine.process (64, channels, channels);
    EXPECT_EQ (_mm_getcsr(), withoutFlushing);
    _mm_setcsr (saved);
}
#endif

TEST (KX260DspRealTime, TenMinutesOfNoiseSilenceAndRandomChanges)
{
    // Twenty seconds of noise, then forty of silence, ten times; blocks of 64 to 512 samples; a random parameter
    // change every one to eight blocks. The small test sets keep this quick; the engine's own work per sample
    // (filters, smoothing, ring, early convolvers of 100 ms) is the same as with the embedded ones.
    KX260Dsp engine (sharedTestLibrary());
    const KX260DspInspector inspect (engine);
    engine.prepare (fs, 512, 2, 2);

    std::mt19937 generator (2024);
    const auto segment = [] (std::int64_t position) { return position / 48000 % 60 < 20; };
    std::vector<float> left (512);
    std::vector<float> right (512);
    float* channels[] = { left.data(), right.data() };
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    std::int64_t nextChange = 0;
    std::int64_t blocks = 0;
    int silencesChecked = 0;

    const AllocationCounter counter;

    for (std::int64_t position = 0; position < 600 * 48000;)
    {
        const int n = std::uniform_int_distribution<int> (64, 512) (generator);
        const bool sounding = segment (position);

        for (int i = 0; i < n; ++i)
        {
            left[static_cast<std::size_t> (i)] = sounding ? noise (generator) : 0.0f;
            right[static_cast<std::size_t> (i)] = sounding ? noise (generator) : 0.0f;
        }

        if (blocks == nextChange)
        {
            const int index = std::uniform_int_distribution<int> (0, numParameterIndices - 1) (generator);
            engine.setParameter (index, randomValue (index, generator));
            nextChange = blocks + std::uniform_int_distribution<int> (1, 8) (generator);
        }

        engine.process (n, channels, channels);
        ++blocks;

        for (int i = 0; i < n; ++i)
        {
            for (const float x : { left[static_cast<std::size_t> (i)], right[static_cast<std::size_t> (i)] })
            {
                ASSERT_TRUE (std::isfinite (x) && std::abs (x) < 1.0e5f) << "sample " << position + i << ": " << x;
                ASSERT_NE (std::fpclassify (x), FP_SUBNORMAL) << "sample " << position + i;
            }
        }

        // At the end of each silence no recursive state is subnormal, and the last half second of it is exact
        // zeros: the tails have rung out.
        constexpr std::int64_t minute = 60 * 48000;

        if (position / minute != (position + n) / minute)
        {
            ASSERT_FALSE (inspect.hasSubnormalState()) << "at " << position;
            ++silencesChecked;
        }

        if (position % minute >= minute - 24000)
        {
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (left[static_cast<std::size_t> (i)], 0.0f) << "sample " << position + i;
        }

        position += n;
    }

    EXPECT_EQ (silencesChecked, 10);
    EXPECT_EQ (counter.allocations(), 0u);
    EXPECT_EQ (counter.frees(), 0u);
}

} // namespace
