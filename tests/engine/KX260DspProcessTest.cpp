#include "EngineTestSupport.h"
#include "SyntheticImpulseResponses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
using namespace OVN;
using namespace kx260::test;

constexpr double fs = 48000.0;
constexpr double defaultGainSquared = 1.0249107415314254 * 1.0249107415314254;

/** Input channels for a layout, with the output-only channels of a mono-to-stereo buffer silent. */
Channels noiseChannels (int ins, int outs, std::int64_t length, double amplitude = 0.5)
{
    Channels channels;

    for (int c = 0; c < std::max (ins, outs); ++c)
        channels.push_back (c < ins ? whiteNoise (length, 11u + static_cast<unsigned> (c), amplitude)
                                    : std::vector<float> (static_cast<std::size_t> (length), 0.0f));

    return channels;
}

struct Layout
{
    int ins;
    int outs;
};

TEST (KX260DspProcess, DryPathAtMixZero)
{
    // Mix 0, Input and Output at their defaults, Power on: once the mode mute has passed (it holds a second with
    // one output, half a second with two, then releases through the 50 ms smoother), the input times the square of
    // the default gain, on every layout (the mono input on both outputs).
    for (const Layout layout : { Layout { 1, 1 }, Layout { 1, 2 }, Layout { 2, 2 }, Layout { 2, 1 } })
    {
        SCOPED_TRACE (testing::Message() << layout.ins << " in, " << layout.outs << " out");
        KX260Dsp engine (sharedTestLibrary());
        engine.prepare (fs, 512, layout.ins, layout.outs);
        engine.setParameter (ParameterIndex::mix, 0.0f);

        auto audio = noiseChannels (layout.ins, layout.outs, 120000);
        const auto input = audio;
        render (engine, audio, { 512 });

        for (int o = 0; o < layout.outs; ++o)
        {
            const auto& in = input[static_cast<std::size_t> (std::min (o, layout.ins - 1))];
            const auto& out = audio[static_cast<std::size_t> (o)];

            for (std::size_t i = 96000; i < out.size(); ++i)
                ASSERT_NEAR (out[i], in[i] * defaultGainSquared, 1e-6 * std::abs (in[i]) + 1e-7) << "output " << o << ", sample " << i;
        }
    }
}

TEST (KX260DspProcess, PowerOffGivesTheInputBack)
{
    KX260Dsp engine (sharedTestLibrary());
    engine.prepare (fs, 256, 2, 2);
    engine.setParameter (ParameterIndex::mix, 1.0f);
    engine.setParameter (ParameterIndex::input, 1.0f);
    engine.setParameter (ParameterIndex::power, 0.0f);

    auto audio = noiseChannels (2, 2, 96000);
    const auto input = audio;
    render (engine, audio, { 256 });

    // The 50 ms smoother has settled after a second.
    for (int c = 0; c < 2; ++c)
        for (std::size_t i = 48000; i < 96000; ++i)
            ASSERT_NEAR (audio[static_cast<std::size_t> (c)][i], input[static_cast<std::size_t> (c)][i], 1e-7);

    EXPECT_EQ (engine.getMeterValue (0), 0.0);
}

/** Left early responses a unit impulse, right ones half of one, tails a unit impulse; every balance pair attenuates
    the first wet channel by 3 dB. */
const ImpulseResponseLibrary& routingLibrary()
{
    static const SyntheticImpulseResponses responses = [] {
        auto o = SyntheticImpulseResponses::unitImpulses();
        o.early = [] (double, int e, int i) { return i == 0 ? (e % 2 == 0 ? 1.0f : 0.5f) : 0.0f; };
        o.balance = [] (int) { return std::pair<float, float> { 1.0f, 3.0f }; };
        return SyntheticImpulseResponses (o);
    }();
    return responses.library();
}

TEST (KX260DspProcess, PlateModesRouteAsTheirTableSays)
{
    // Different sines on the two inputs show where each input goes; Mix 1 leaves only the wet path.
    constexpr double f0 = 500.0;
    constexpr double f1 = 1300.0;
    constexpr std::int64_t length = 96000;
    const double attenuation = std::pow (10.0f, 3.0f / -20.0f);

    struct Amplitudes
    {
        double out0At0, out0At1, out1At0, out1At1;
    };

    const auto run = [&] (float mode, int ins, int outs) {
        KX260Dsp engine (routingLibrary());
        engine.prepare (fs, 512, ins, outs);
        engine.setParameter (ParameterIndex::mix, 1.0f);
        engine.setParameter (ParameterIndex::plateMode, mode);

        Channels audio { sine (f0, fs, length), ins > 1 ? sine (f1, fs, length) : std::vector<float> (length, 0.0f) };
        render (engine, audio, { 512 });

        const auto at = [&] (int o, double f) { return amplitudeAt (audio[static_cast<std::size_t> (o)], f, fs, 72000, 24000); };
        return std::pair { Amplitudes { at (0, f0), at (0, f1), outs > 1 ? at (1, f0) : 0.0, outs > 1 ? at (1, f1) : 0.0 }, audio };
    };

    const auto [stereo, stereoAudio] = run (2.0f, 2, 2);
    const auto [mono, monoAudio] = run (0.0f, 2, 2);
    const auto [m2s, m2sAudio] = run (1.0f, 2, 2);

    // "Stereo": each input through its own wet channel, both with the left early response, no balance.
    EXPECT_GT (stereo.out0At0, 1e-3);
    EXPECT_GT (stereo.out1At1, 1e-3);
    EXPECT_LT (stereo.out0At1, 1e-3 * stereo.out0At0);
    EXPECT_LT (stereo.out1At0, 1e-3 * stereo.out1At1);

    // "Mono": the mean of both inputs in one wet channel that feeds both outputs.
    for (std::size_t i = 48000; i < static_cast<std::size_t> (length); ++i)
        ASSERT_NEAR (monoAudio[0][i], monoAudio[1][i], 1e-6);

    EXPECT_NEAR (mono.out0At0, 0.5 * stereo.out0At0, 0.01 * stereo.out0At0);
    EXPECT_NEAR (mono.out0At1, 0.5 * stereo.out1At1, 0.01 * stereo.out1At1);

    // "Mono2Stereo": the mean into two wet channels, the left and the right early response, then the balance.
    EXPECT_NEAR (m2s.out0At0, 0.5 * attenuation * stereo.out0At0, 0.01 * stereo.out0At0);
    EXPECT_NEAR (m2s.out1At0, 0.25 * stereo.out0At0, 0.01 * stereo.out0At0);
    EXPECT_NEAR (m2s.out1At1, 0.25 * stereo.out1At1, 0.01 * stereo.out1At1);

    // One input on two outputs: both wet channels hear it.
    const auto [single, singleAudio] = run (2.0f, 1, 2);
    EXPECT_NEAR (single.out0At0, stereo.out0At0, 0.01 * stereo.out0At0);
    EXPECT_NEAR (single.out1At0, stereo.out0At0, 0.01 * stereo.out0At0);

    // Two inputs on one output: only wet channel 0 runs.
    const auto [narrow, narrowAudio] = run (2.0f, 2, 1);
    EXPECT_NEAR (narrow.out0At0, stereo.out0At0, 0.01 * stereo.out0At0);
    EXPECT_LT (narrow.out0At1, 1e-3 * stereo.out0At0);
}

TEST (KX260DspProcess, BlockSplitDoesNotChangeTheOutput)
{
    // Long enough tails for all three convolver stages; everything set before the first block, so that no
    // selection is pending and no block-wise smoothing (the wet path's Input gain) is in play.
    constexpr std::int64_t length = 57600;
    const auto renderWith = [&] (const std::vector<int>& blocks) {
        KX260Dsp engine (sharedTestLibrary());
        engine.prepare (fs, 512, 2, 2);
        engine.setParameter (ParameterIndex::mix, 0.7f);
        engine.setParameter (ParameterIndex::damper, 9.0f);
        engine.setParameter (ParameterIndex::plateSize, 0.7f);
        engine.setParameter (ParameterIndex::preDelay, 0.55f);
        engine.setParameter (ParameterIndex::eq1, 0.8f);
        engine.setParameter (ParameterIndex::eq3, 0.3f);
        auto audio = noiseChannels (2, 2, length);
        render (engine, audio, blocks);
        return audio;
    };

    std::mt19937 generator (5);
    std::vector<int> randomBlocks (300);

    for (auto& n : randomBlocks)
        n = std::uniform_int_distribution<int> (1, 512) (generator);

    const auto reference = renderWith ({ 512 });
    ASSERT_GT (peakMagnitude (reference[0], length / 2, length), 0.1);

    // 2000 exceeds the prepared maximum: the engine renders it in parts.
    for (const auto& blocks : { std::vector<int> { 1 }, std::vector<int> { 17 }, std::vector<int> { 64 },
                                std::vector<int> { 2000 }, randomBlocks })
    {
        const auto audio = renderWith (blocks);

        for (int c = 0; c < 2; ++c)
            for (std::size_t i = 0; i < static_cast<std::size_t> (length); ++i)
                ASSERT_NEAR (audio[static_cast<std::size_t> (c)][i], reference[static_cast<std::size_t> (c)][i], 1e-5)
                    << "blocks of " << blocks.front() << (blocks.size() > 1 ? " and others" : "") << ", channel " << c << ", sample " << i;
    }
}

TEST (KX260DspProcess, DoublePrecisionMatchesSinglePrecision)
{
    constexpr std::int64_t length = 30000;
    KX260Dsp single (sharedTestLibrary());
    KX260Dsp twice (sharedTestLibrary());

    for (auto* engine : { &single, &twice })
    {
        engine->prepare (fs, 300, 2, 2);
        engine->setParameter (ParameterIndex::mix, 0.5f);
        engine->setParameter (ParameterIndex::plateMode, 1.0f);
    }

    auto audio = noiseChannels (2, 2, length);
    std::vector<std::vector<double>> doubles;

    for (const auto& channel : audio)
        doubles.emplace_back (channel.begin(), channel.end());

    render (single, audio, { 300 });

    for (std::int64_t position = 0; position < length; position += 300)
    {
        double* channels[] = { doubles[0].data() + position, doubles[1].data() + position };
        twice.process (300, channels, channels);
    }

    for (int c = 0; c < 2; ++c)
        for (std::size_t i = 0; i < static_cast<std::size_t> (length); ++i)
            ASSERT_NEAR (doubles[static_cast<std::size_t> (c)][i], audio[static_cast<std::size_t> (c)][i], 1e-6);
}

TEST (KX260DspProcess, Meter)
{
    // A steady level of 0.05 at Mix 0: the meter settles at 0.05 times the default gain squared, +14.5 dB.
    KX260Dsp engine (sharedTestLibrary());
    engine.prepare (fs, 480, 2, 2);
    engine.setParameter (ParameterIndex::mix, 0.0f);

    const double settled = 0.05 * defaultGainSquared * 5.3088444423098835;
    std::vector<float> level (480, 0.05f);
    std::vector<double> readings;

    for (int block = 0; block < 300; ++block) // three seconds
    {
        auto left = level;
        auto right = level;
        float* channels[] = { left.data(), right.data() };
        engine.process (480, channels, channels);
        readings.push_back (engine.getMeterValue (0));
        EXPECT_EQ (readings.back(), static_cast<double> (static_cast<float> (readings.back())));
    }

    // Held down by the half-second mute, then rising through the 2 Hz low-pass.
    EXPECT_LT (readings[45], 0.05 * settled);
    EXPECT_LT (readings[60], 0.7 * settled);
    EXPECT_GT (readings[120], 0.9 * settled);
    EXPECT_NEAR (readings.back(), settled, 1e-3 * settled);

    for (std::size_t b = 51; b < readings.size(); ++b)
        EXPECT_GE (readings[b], readings[b - 1] - 1e-6) << b;

    // Far above full scale it reports 1; with Power off 0.
    std::vector<float> loud (480, 0.8f);

    for (int block = 0; block < 100; ++block)
    {
        auto left = loud;
        auto right = loud;
        float* channels[] = { left.data(), right.data() };
        engine.process (480, channels, channels);
    }

    EXPECT_EQ (engine.getMeterValue (0), 1.0);
    engine.setParameter (ParameterIndex::power, 0.0f);
    EXPECT_EQ (engine.getMeterValue (0), 0.0);
}

TEST (KX260DspProcess, AnyFirstCallEndsTheFirstRunAndChangesNothingElse)
{
    // Hosts flush parameters with calls that render nothing. Such a first call still ends the time before the first
    // block, so that later changes wait out the deferral instead of selecting at once.
    struct Case
    {
        const char* name;
        int numOutputs;
        int numSamples;
        bool doublePrecision;
    };

    for (const auto& c : { Case { "0 samples", 2, 0, false }, Case { "-5 samples, double", 2, -5, true },
                           Case { "no output channel", 0, 512, false } })
    {
        SCOPED_TRACE (c.name);
        KX260Dsp engine (sharedTestLibrary());
        const KX260DspInspector inspect (engine);
        engine.prepare (fs, 512, 2, c.numOutputs);
        engine.setParameter (ParameterIndex::damper, 2.0f);

        const auto state = inspect.parameterState();
        const auto smoothed = inspect.smoothedCurrent();
        ASSERT_TRUE (inspect.convolverUpdatePending());

        auto audio = noiseChannels (2, 2, 512);
        float* floats[] = { audio[0].data(), audio[1].data() };
        std::vector<double> doubleChannel (512, 0.25);
        double* doubles[] = { doubleChannel.data(), doubleChannel.data() };

        if (c.doublePrecision)
            engine.process (c.numSamples, doubles, doubles);
        else
            engine.process (c.numSamples, floats, floats);

        EXPECT_FALSE (inspect.firstRun());
        EXPECT_EQ (inspect.parameterState().smoothedTargets, state.smoothedTargets);
        EXPECT_EQ (inspect.parameterState().damperValue, 2);
        EXPECT_EQ (inspect.smoothedCurrent(), smoothed);
        EXPECT_EQ (inspect.ringIndex(), 0);
        EXPECT_TRUE (inspect.convolverUpdatePending()); // the slot loads from the first rendered block on
        EXPECT_EQ (inspect.selectionRequest(), 0);

        engine.setParameter (ParameterIndex::damper, 5.0f);
        EXPECT_EQ (inspect.selectionRequest(), 1);
        EXPECT_EQ (inspect.ringIndex(), 0);
    }
}

TEST (KX260DspProcess, EmptyBlocksChangeNothing)
{
    KX260Dsp engine (sharedTestLibrary());
    const KX260DspInspector inspect (engine);
    engine.prepare (fs, 512, 2, 2);

    auto audio = noiseChannels (2, 2, 512);
    render (engine, audio, { 512 });
    engine.setParameter (ParameterIndex::damper, 2.0f);
    ASSERT_EQ (inspect.selectionRequest(), 1);

    // A pending selection is neither advanced nor triggered (the deferral divides by the block length).
    for (int i = 0; i < 200; ++i)
        engine.process (0, static_cast<float* const*> (nullptr), static_cast<float* const*> (nullptr));

    EXPECT_EQ (inspect.selectionRequest(), 1);
    EXPECT_EQ (inspect.ringIndex(), 0);
}

TEST (KX260DspProcess, ParameterCornersStayFiniteAtEveryRate)
{
    struct Corner
    {
        const char* name;
        std::array<float, numParameterIndices> values;
    };

    const Corner corners[] = {
        { "all lowest", { 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "all highest", { 1, 1, 1, 2, 5, 1, 1, 1, 9, 1, 1, 1, 1 } },
        { "loud, cut", { 1, 1, 1, 1, 1, 1, 0.33f, 0, 9, 0, 0, 0, 1 } },
        { "quiet, boosted", { 1, 0.01f, 1, 0, 4, 0.5f, 1, 0.5f, 0, 1, 1, 1, 0.5f } },
    };

    for (const double rate : { 8000.0, 44100.0, 96000.0, 384000.0 })
    {
        for (const Layout layout : { Layout { 1, 1 }, Layout { 1, 2 }, Layout { 2, 2 } })
        {
            KX260Dsp engine (sharedTestLibrary());
            engine.prepare (rate, 256, layout.ins, layout.outs);
            const auto length = static_cast<std::int64_t> (0.3 * rate);
            auto audio = noiseChannels (layout.ins, layout.outs, length, 1.0);
            std::size_t corner = 0;

            render (engine, audio, { 256, 100, 1 }, [&] (std::int64_t position) {
                if (position % (length / 4) < 256)
                {
                    for (int index = 0; index < numParameterIndices; ++index)
                        engine.setParameter (index, corners[corner % 4].values[static_cast<std::size_t> (index)]);

                    ++corner;
                }
            });

            for (const auto& channel : audio)
                for (const float x : channel)
                    ASSERT_TRUE (std::isfinite (x) && std::abs (x) < 1000.0f)
                        << rate << " Hz, " << layout.ins << " in, " << layout.outs << " out: " << x;

            EXPECT_LE (engine.getMeterValue (0), 1.0);
        }
    }
}

} // namespace
