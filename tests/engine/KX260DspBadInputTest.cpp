#include "EngineTestSupport.h"
#include "SyntheticImpulseResponses.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace
{
using namespace OVN;
using namespace kx260::test;

constexpr double fs = 48000.0;
constexpr int blockSize = 256;
constexpr std::int64_t length = 72000;      // 1.5 s
constexpr std::int64_t fadeStart = 36000;   // where the Power cross-fade scenario switches Power off

struct Scenario
{
    const char* name;
    std::function<void (KX260Dsp&, std::int64_t)> beforeBlock;
};

const Scenario scenarios[] = {
    { "defaults", {} },
    { "Mix 0", [] (KX260Dsp& e, std::int64_t p) { if (p == 0) e.setParameter (ParameterIndex::mix, 0.0f); } },
    { "Power off", [] (KX260Dsp& e, std::int64_t p) { if (p == 0) e.setParameter (ParameterIndex::power, 0.0f); } },
    // The bad samples fall into the 50 ms cross-fade of a Power switch.
    { "Power cross-fade", [] (KX260Dsp& e, std::int64_t p) { if (p == fadeStart) e.setParameter (ParameterIndex::power, 0.0f); } },
};

struct Position
{
    int channel;
    std::int64_t sample;
};

// The first sample of a block, one inside a block, the last of a block; within the Power cross-fade.
const Position positions[] = { { 0, fadeStart + 2 * blockSize }, { 1, fadeStart + 3 * blockSize + 100 },
                               { 0, fadeStart + 5 * blockSize - 1 } };

const float badSamples[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 1.0e38f, FLT_MAX };

Channels renderScenario (const ImpulseResponseLibrary& library, const Scenario& scenario, const Channels& input)
{
    KX260Dsp engine (library);
    engine.prepare (fs, blockSize, 2, 2);
    auto audio = input;
    render (engine, audio, { blockSize }, [&] (std::int64_t position) {
        if (scenario.beforeBlock)
            scenario.beforeBlock (engine, position);
    });

    EXPECT_FALSE (KX260DspInspector (engine).hasNonFiniteState());
    const double meter = engine.getMeterValue (0);
    EXPECT_TRUE (meter >= 0.0 && meter <= 1.0) << meter;
    return audio;
}

TEST (KX260DspBadInput, BadSamplesLeaveTheOutputFinite)
{
    // Every output sample is finite and no state turns non-finite. A non-finite sample counts as 0: the output is
    // that of the input with the sample set to 0, bit for bit. A huge finite sample is audio like any other: it
    // passes the dry path (with Power off the output is the input, within the residue of the Power smoother) and
    // the reverb answers it.
    const Channels clean { whiteNoise (length, 3u, 0.25), whiteNoise (length, 4u, 0.25) };

    for (const auto& scenario : scenarios)
    {
        for (const auto position : positions)
        {
            auto zeroed = clean;
            zeroed[static_cast<std::size_t> (position.channel)][static_cast<std::size_t> (position.sample)] = 0.0f;
            const auto reference = renderScenario (sharedTestLibrary(), scenario, zeroed);

            for (const float bad : badSamples)
            {
                SCOPED_TRACE (testing::Message() << scenario.name << ", " << bad << " at sample " << position.sample
                                                 << " of channel " << position.channel);
                auto input = zeroed;
                input[static_cast<std::size_t> (position.channel)][static_cast<std::size_t> (position.sample)] = bad;
                const auto output = renderScenario (sharedTestLibrary(), scenario, input);
                const bool powerOff = scenario.name == std::string ("Power off");

                for (std::size_t c = 0; c < 2; ++c)
                {
                    for (std::size_t i = 0; i < output[c].size(); ++i)
                    {
                        ASSERT_TRUE (std::isfinite (output[c][i])) << "channel " << c << ", sample " << i;
                        const bool atBadSample = c == static_cast<std::size_t> (position.channel)
                                                 && i == static_cast<std::size_t> (position.sample);

                        if (! std::isfinite (bad))
                        {
                            ASSERT_EQ (output[c][i], reference[c][i]) << "channel " << c << ", sample " << i;
                        }
                        else if (powerOff && atBadSample)
                        {
                            ASSERT_NEAR (output[c][i], bad, 1.0e-5 * bad);
                        }
                    }
                }
            }
        }
    }
}

TEST (KX260DspBadInput, FullScaleFloatsNeverOverflowTheReverb)
{
    // The real responses, the longest tail, every gain at its largest and no cut: blocks of the largest floats of
    // alternating sign, then noise. The output stays finite, and once the huge blocks have rung out of the slots'
    // inputs the engine renders the noise again.
    for (const int n : { 64, 4096 })
    {
        SCOPED_TRACE (testing::Message() << "blocks of " << n);
        KX260Dsp engine;
        engine.prepare (fs, n, 2, 2);

        for (const int index : { ParameterIndex::input, ParameterIndex::output, ParameterIndex::mix, ParameterIndex::eq1,
                                 ParameterIndex::eq2, ParameterIndex::eq3 })
            engine.setParameter (index, 1.0f);

        engine.setParameter (ParameterIndex::bassCut, 0.0f);
        engine.setParameter (ParameterIndex::damper, 9.0f);

        Channels audio { whiteNoise (2 * 48000, 5u, 0.25), whiteNoise (2 * 48000, 6u, 0.25) };

        for (auto& channel : audio)
            for (std::size_t i = 0; i < 24000; ++i)
                channel[i] = i % 2 == 0 ? FLT_MAX : -FLT_MAX;

        render (engine, audio, { n });

        for (const auto& channel : audio)
            for (const float x : channel)
                ASSERT_TRUE (std::isfinite (x));

        EXPECT_FALSE (KX260DspInspector (engine).hasNonFiniteState());
    }
}

TEST (KX260DspBadInput, DoublePrecisionBadSamplesCountAsZero)
{
    KX260Dsp engine (sharedTestLibrary()), reference (sharedTestLibrary());
    engine.prepare (fs, blockSize, 2, 2);
    reference.prepare (fs, blockSize, 2, 2);

    const auto left = whiteNoise (4 * blockSize, 8u, 0.25);
    std::vector<double> a (left.begin(), left.end()), b = a;
    a[300] = std::numeric_limits<double>::quiet_NaN();
    a[301] = std::numeric_limits<double>::infinity();
    b[300] = b[301] = 0.0;
    std::vector<double> a1 = a, b1 = b;

    for (int block = 0; block < 4; ++block)
    {
        const auto offset = static_cast<std::size_t> (block * blockSize);
        double* x[] = { a.data() + offset, a1.data() + offset };
        double* y[] = { b.data() + offset, b1.data() + offset };
        engine.process (blockSize, x, x);
        reference.process (blockSize, y, y);
    }

    EXPECT_EQ (a, b);
    EXPECT_EQ (a1, b1);
}

TEST (KX260DspBadInput, PassThroughReplacesNonFiniteSamples)
{
    // Where the engine does not render (here at a rate it does not support; after a failed preparation likewise), it
    // passes the input through, with non-finite samples as 0.
    KX260Dsp engine (sharedTestLibrary());
    engine.prepare (500000.0, 64, 1, 1);
    std::vector<float> audio { 0.5f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity(), FLT_MAX };
    float* channels[] = { audio.data() };
    engine.process (4, channels, channels);
    EXPECT_EQ (audio, (std::vector<float> { 0.5f, 0.0f, 0.0f, FLT_MAX }));
}

} // namespace
