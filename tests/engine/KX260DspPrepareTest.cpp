/*
 * Checks what prepare builds, keeps or resets for different sample rates, block sizes and channel
 * layouts. The tests make their own engines and read the results through an inspector, which
 * follows the engine across later preparations. What a second prepare does depends on history:
 * with the same arguments it keeps selection and parameters once audio has been rendered, but
 * rebuilds from the defaults before the first block. Rates outside the supported range are covered
 * by their effect on audio, which must come out unchanged.
 */
#include "EngineTestSupport.h"
#include "SyntheticImpulseResponses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace OVN;
using namespace kx260::test;

// One call of prepare and the sizes expected from it; head and tail are the block sizes of the
// convolver's stages, in samples.
struct PrepareCase
{
    double rate;
    int block;
    int ins;
    int outs;
    std::uint64_t head;
    std::uint64_t tail;
    int slotLength;
    int preDelayChannels;
    bool monoToStereo;
};

TEST (KX260DspPrepare, SizesAndBlockSizes)
{
    // The head is the block size rounded up to a power of two, from 1 to 65536: 480 gives 512,
    // 4097 gives 8192 and 0 gives 1. The tail is twice the head but at least 8192, so heads up to
    // 4096 share 8192, and 8192 gives 16384. The slot length is a tenth of a second, 4410 samples
    // at 44.1 kHz.
    const PrepareCase cases[] = {
        { 44100.0, 512, 2, 2, 512, 8192, 4410, 2, false },
        { 44100.0, 4096, 2, 2, 4096, 8192, 4410, 2, false },
        { 44100.0, 4097, 2, 2, 8192, 16384, 4410, 2, false },
        { 44100.0, 1, 2, 2, 1, 8192, 4410, 2, false },
        { 48000.0, 480, 1, 2, 512, 8192, 4800, 2, true },
        { 48000.0, 64, 1, 1, 64, 8192, 4800, 1, false },
        { 96000.0, 512, 2, 2, 512, 8192, 9600, 2, false },
        { 48000.0, 1 << 20, 2, 2, 65536, 131072, 4800, 2, false }, // longer blocks render in parts of 65536
        { 48000.0, 0, 2, 2, 1, 8192, 4800, 2, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, block " << c.block << ", " << c.ins << " in, " << c.outs << " out");
        KX260Dsp engine (sharedTestLibrary());
        engine.prepare (c.rate, c.block, c.ins, c.outs);
        const KX260DspInspector inspect (engine);

        EXPECT_EQ (inspect.headBlockSize(), c.head);
        EXPECT_EQ (inspect.tailBlockSize(), c.tail);
        EXPECT_EQ (inspect.slotResponseLength(), c.slotLength);
        EXPECT_EQ (inspect.preDelayLine().getNumChannels(), c.preDelayChannels);
        EXPECT_EQ (inspect.preDelayLine().getLength(), static_cast<int> (c.rate)); // one second
        EXPECT_EQ (inspect.monoToStereo(), c.monoToStereo);
        // Holds for every block size in the table, even where the head is 65536 samples.
        EXPECT_EQ (engine.latencySamples, 0);
    }
}

// The response set, conversion ratio and wet gain expected for a rate.
struct SetCase
{
    double rate;
    bool set48k;
    int up;
    int down;
    double wetGain;
};

TEST (KX260DspPrepare, ResponseSetAndConversionByRate)
{
    // The ratio takes the set's own rate to the engine's: 32000 is 48000 * 2 / 3, and 22050 is
    // 44100 * 1 / 2. Where a rate has no exact small ratio, as 47999, the nearby 1 / 1 is
    // expected.
    const SetCase cases[] = {
        { 22050.0, false, 1, 2, 1.0 },
        { 32000.0, true, 2, 3, 1.0 },
        { 44100.0, false, 1, 1, 1.0 },
        { 48000.0, true, 1, 1, 0.6894455931709226 },
        { 64000.0, true, 4, 3, 0.6894455931709226 },
        { 88200.0, false, 2, 1, 0.24266100950824154 },
        { 96000.0, true, 2, 1, 0.1798870915128788 },
        { 176400.0, false, 4, 1, 0.06237348354824192 },
        { 192000.0, true, 4, 1, 0.04786300923226385 },
        // Served by the closest ratio: the gain of the rate that the set and ratio play at.
        { 47999.0, true, 1, 1, 0.6894455931709226 },
        { 88199.0, false, 2, 1, 0.24266100950824154 },
    };

    const auto& library = sharedTestLibrary();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        KX260Dsp engine (library);
        engine.prepare (c.rate, 256, 2, 2);
        const KX260DspInspector inspect (engine);
        // References into the engine's state, valid while this engine lives and is not prepared
        // again.
        const auto& choice = inspect.responseSetChoice();
        const auto& source = c.set48k ? library.set48k : library.set44k;
        const auto& held = inspect.impulseResponses();

        EXPECT_EQ (choice.usesSet48k(), c.set48k);
        EXPECT_EQ (choice.upFactor, c.up);
        EXPECT_EQ (choice.downFactor, c.down);
        EXPECT_EQ (inspect.wetRateGain(), c.wetGain);

        // Converted lengths; at the base rates the engine convolves straight from the library.
        for (int d = 0; d < ir::numTails; ++d)
            EXPECT_EQ (held.tailLengths[d], static_cast<int> (static_cast<std::int64_t> (c.up) * source.tailLengths[d] / c.down));

        // Multiplying before dividing keeps precision: 100 samples at 4 / 3 give 133, while
        // dividing first would give 132. The product is 64 bits wide so that long responses cannot
        // overflow it, and the quotient is cut to whole samples.
        EXPECT_EQ (held.earlyLength, static_cast<int> (static_cast<std::int64_t> (c.up) * source.earlyLength / c.down));
        // Compares addresses, not samples: equal exactly when the ratio is 1 / 1, which includes
        // 47999 Hz. The engine then reads the library's own memory, so the library has to outlive
        // it.
        EXPECT_EQ (held.tailImpulseResponses[9] == source.tailImpulseResponses[9], c.up == 1 && c.down == 1);
    }
}

TEST (KX260DspPrepare, RepeatedPrepareOnlyResetsTheRunningState)
{
    KX260Dsp engine (sharedTestLibrary());
    engine.prepare (48000.0, 512, 2, 2);

    // Rendering comes first because a preparation before the first block would rebuild everything,
    // and the damper change below would select in place.
    Channels audio { whiteNoise (48000, 1), whiteNoise (48000, 2) };
    render (engine, audio, { 512 });

    // A change, then enough blocks for its deferral and load.
    engine.setParameter (ParameterIndex::damper, 7.0f);
    engine.setParameter (ParameterIndex::mix, 1.0f);
    Channels more { whiteNoise (60000, 3), whiteNoise (60000, 4) };
    render (engine, more, { 512 });

    const KX260DspInspector inspect (engine);
    // The damper change has moved the ring from slot 0 to slot 1. Without this, the checks after
    // the second prepare could not tell a kept selection from a fresh one, which starts at 0.
    ASSERT_EQ (inspect.ringIndex(), 1);
    EXPECT_GT (engine.getMeterValue (0), 0.0);
    // Copied, since the inspector shows the live state that the next prepare may change.
    const auto state = inspect.parameterState();
    const auto* tail = inspect.impulseResponses().tailImpulseResponses[7];
    const int life = inspect.slotLife (0);

    // The same four arguments as at the start, which is what makes this a reset and not a rebuild.
    engine.prepare (48000.0, 512, 2, 2);

    EXPECT_EQ (inspect.ringIndex(), 1);
    EXPECT_EQ (inspect.slotLife (0), life);
    EXPECT_EQ (inspect.impulseResponses().tailImpulseResponses[7], tail);
    EXPECT_EQ (inspect.parameterState().smoothedTargets, state.smoothedTargets);
    EXPECT_EQ (inspect.smoothedCurrent(), state.smoothedTargets); // smoothing jumped to the targets
    EXPECT_EQ (inspect.parameterState().damperValue, 7);
    EXPECT_EQ (engine.getMeterValue (0), 0.0);

    // A changed setting rebuilds everything: defaults, an empty ring and the selection left pending.
    engine.prepare (48000.0, 256, 2, 2);
    // Having rendered, the engine does not load the defaults into slot 0 at once as a new one
    // does: the ring stays at -1, and the request waits for later blocks.
    EXPECT_EQ (inspect.ringIndex(), -1);
    EXPECT_EQ (inspect.selectionRequest(), 1);
    EXPECT_EQ (inspect.parameterState().damperValue, 4);
}

TEST (KX260DspPrepare, BeforeTheFirstBlockEveryPrepareRebuilds)
{
    KX260Dsp engine (sharedTestLibrary());
    const KX260DspInspector inspect (engine);

    engine.prepare (44100.0, 512, 2, 2);
    EXPECT_EQ (inspect.ringIndex(), 0); // the defaults, loaded into slot 0 at once
    engine.setParameter (ParameterIndex::material, 3.0f);
    EXPECT_EQ (inspect.parameterState().materialValue, 3);

    engine.prepare (44100.0, 512, 2, 2);
    EXPECT_EQ (inspect.ringIndex(), 0);
    // Back from 3 to the default, although the arguments were the same, because no block was
    // processed in between.
    EXPECT_EQ (inspect.parameterState().materialValue, 0);
    EXPECT_EQ (inspect.selectionRequest(), 0);
}

TEST (KX260DspPrepare, DefaultsEqualTheParameterDefaultsThroughTheirLaws)
{
    // A rate for each response set and the lowest supported rate, as some targets, such as the
    // pre-delay in samples, depend on the rate.
    for (const double rate : { 44100.0, 96000.0, 8000.0 })
    {
        SCOPED_TRACE (rate);
        KX260Dsp prepared (sharedTestLibrary());
        prepared.prepare (rate, 512, 2, 2);

        KX260Dsp pushed (sharedTestLibrary());
        pushed.prepare (rate, 512, 2, 2);

        // Goes through setParameter for every index, so a default that prepare sets directly but
        // that disagrees with its law shows up as a difference below.
        for (int index = 0; index < numParameterIndices; ++index)
            pushed.setParameter (index, defaultParameterValues[static_cast<std::size_t> (index)]);

        const auto a = KX260DspInspector (prepared).parameterState();
        const auto b = KX260DspInspector (pushed).parameterState();
        EXPECT_EQ (a.smoothedTargets, b.smoothedTargets);
        EXPECT_EQ (a.powerOn, b.powerOn);
        EXPECT_EQ (a.materialValue, b.materialValue);
        EXPECT_EQ (a.damperValue, b.damperValue);
        EXPECT_EQ (a.plateSizeValue, b.plateSizeValue);
        EXPECT_EQ (a.routing, b.routing);
        // Pushing the default plate mode must not leave the mute in a different state from
        // preparation alone.
        EXPECT_EQ (a.muteCounter, b.muteCounter);
        EXPECT_EQ (a.bassCut.b0, b.bassCut.b0);
        EXPECT_EQ (a.bassCut.b1, b.bassCut.b1);
        EXPECT_EQ (a.bassCut.a1, b.bassCut.a1);
        EXPECT_EQ (a.bassCut.b2, b.bassCut.b2);
        EXPECT_EQ (a.bassCut.a2, b.bassCut.a2);
        // The smoothers start on their targets, so a newly prepared engine does not glide towards
        // its defaults.
        EXPECT_EQ (KX260DspInspector (prepared).smoothedCurrent(), a.smoothedTargets);
    }
}

TEST (KX260DspPrepare, OddRatesPrepareAndProcess)
{
    // Rates that are not whole multiples of 10 Hz, ratios approximated (44101, 44105, 47999 and 96001 Hz by 1 / 1
    // or 2 / 1), ratios with large terms (50 kHz: 25 / 24) and both ends of the range. (Approximated ratios with
    // terms in the hundreds prepare correctly but slowly, even with small sets: their filter design alone takes
    // seconds.)
    for (const double rate : { 8000.0, 11025.0, 37800.0, 44101.0, 44105.0, 47999.0, 50000.0, 96001.0, 100000.0,
                               352800.0, 384000.0, 44100.5 })
    {
        SCOPED_TRACE (rate);
        KX260Dsp engine (sharedTestLibrary());
        engine.prepare (rate, 300, 2, 2);
        const KX260DspInspector inspect (engine);
        // Stops here if the engine passes its input through, since noise passed through would
        // satisfy the finite and peak checks below without any wet path.
        ASSERT_TRUE (inspect.rendering());
        EXPECT_LE (inspect.responseSetChoice().upFactor, maximumConversionFactor);
        EXPECT_LE (inspect.responseSetChoice().downFactor, maximumConversionFactor);

        // Full mix removes the dry signal, so the peak measured at the end can come from the wet
        // path alone.
        engine.setParameter (ParameterIndex::mix, 1.0f);
        engine.setParameter (ParameterIndex::material, 1.0f);
        // Past the half-second mode mute and the first fade-in.
        const auto length = static_cast<std::int64_t> (1.5 * rate);
        // The peak check looks at the last fifth, from 1.2 to 1.5 seconds; at 8000 Hz those are
        // samples 9600 to 12000.
        Channels audio { whiteNoise (length, 5), whiteNoise (length, 6) };
        render (engine, audio, { 300, 7, 129 });

        for (const auto& channel : audio)
            for (const float x : channel)
                ASSERT_TRUE (std::isfinite (x) && std::abs (x) < 10.0f);

        // The wet path sounds.
        EXPECT_GT (peakMagnitude (audio[0], length * 4 / 5, length), 1e-3);
    }
}

TEST (KX260DspPrepare, UnsupportedRatesPassTheInputThrough)
{
    // 7999 and 384001 lie just outside the supported range, whose ends, 8000 and 384000, are
    // prepared in the test above. NaN needs its own case because every ordered comparison with it
    // is false.
    const double rates[] = { 0.0, -44100.0, 1.0, 4000.0, 7999.0, 384001.0, 1.0e9,
                             std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() };

    for (const double rate : rates)
    {
        SCOPED_TRACE (rate);
        KX260Dsp engine (sharedTestLibrary());
        engine.prepare (rate, 512, 1, 2);
        // Has to be ignored: an input gain applied here would break the exact comparison below.
        engine.setParameter (ParameterIndex::input, 1.0f);

        // The second channel starts silent, so finding the input there shows that the engine wrote
        // it.
        Channels audio { whiteNoise (2000, 7), std::vector<float> (2000, 0.0f) };
        const auto input = audio[0];
        render (engine, audio, { 512 });
        EXPECT_EQ (audio[0], input);
        EXPECT_EQ (audio[1], input); // the mono input on both outputs
        EXPECT_EQ (engine.getMeterValue (0), 0.0);
    }
}

TEST (KX260DspPrepare, SmallOperations)
{
    KX260Dsp engine (sharedTestLibrary());
    EXPECT_EQ (engine.getMeterValue (0), 0.0); // before the first prepare
    EXPECT_EQ (engine.latencySamples, 0);

    engine.prepare (48000.0, 128, 2, 2);
    EXPECT_EQ (engine.latencySamples, 0);
    EXPECT_EQ (engine.getMeterValue (1), 0.0);

    // Runs past both ends of the parameter indices; each one reads as 0.
    for (int index = -1; index < 70; ++index)
        EXPECT_EQ (engine.getOutputParameterValue (index), 0.0);

    std::vector<float> left (128, 0.25f);
    std::vector<float> right (128, -0.5f);
    float* channels[] = { left.data(), right.data() };
    // Input and output are the same buffers. The different levels on the two channels would reveal
    // a swap or a mix.
    engine.processBypassed (128, channels, channels);
    EXPECT_EQ (left, std::vector<float> (128, 0.25f));
    EXPECT_EQ (right, std::vector<float> (128, -0.5f));

    std::vector<double> leftDouble (128, 0.25);
    // Both channels share one buffer, which works here because they are meant to hold the same
    // level.
    double* doubles[] = { leftDouble.data(), leftDouble.data() };
    engine.processBypassed (128, doubles, doubles);
    EXPECT_EQ (leftDouble, std::vector<double> (128, 0.25));
}

} // namespace
