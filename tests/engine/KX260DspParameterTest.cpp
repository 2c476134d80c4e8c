/*
 * Pushes values through setParameter into an engine prepared at 48 kHz and compares the state they
 * leave, read through an inspector, with worked-out results. Smoothed parameters are judged by
 * their targets, which change at once, so the tests need no audio unless the case depends on a
 * block having run. That matters for plate modes: before the first block a change selects its
 * responses in place, and afterwards it leaves a request. The last test makes its own engine
 * because the fixture's is already prepared.
 */
#include "EngineTestSupport.h"
#include "FilterDesign.h"
#include "SyntheticImpulseResponses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace OVN;
using namespace kx260::test;

class KX260DspParameters : public testing::Test
{
protected:
    // Runs after both members below are built, so every test starts from the defaults with no
    // block processed yet.
    KX260DspParameters() { engine.prepare (48000.0, 512, 2, 2); }

    // Renders one silent block in place, which ends the time before the first block.
    void processOneBlock()
    {
        std::vector<float> left (512, 0.0f);
        std::vector<float> right (512, 0.0f);
        float* channels[] = { left.data(), right.data() };
        engine.process (512, channels, channels);
    }

    // Gives the value the smoother is heading for, not where it is now, so it can be checked
    // straight after setParameter.
    double target (int smoothedIndex) const { return inspect.parameterState().smoothedTargets[static_cast<std::size_t> (smoothedIndex)]; }

    KX260Dsp engine { sharedTestLibrary() };
    // Must stay declared after the engine, since members are initialised in declaration order and
    // this one is built from it.
    KX260DspInspector inspect { engine };

    // The order of the smoothed values.
    static constexpr int powerGain = 0, inputGain = 1, outputGain = 2, modeMute = 3, preDelay = 4, mix = 5;
    // First of five consecutive entries, 11 to 15, that together hold one biquad.
    static constexpr int eq2 = 11;
};

TEST_F (KX260DspParameters, PlateModeRoutingTable)
{
    struct Row
    {
        float mode;
        PlateRouting routing;
    };

    // output0Source, output1Source, busCount, inputsPerBus, wetCount, rightEarlyOffset, wet0Bus, wet1Bus
    const Row rows[] = {
        { 0.0f, { 0, 0, 1, 2, 1, 1, 0, 0 } }, // "Mono"
        { 1.0f, { 0, 1, 1, 2, 2, 2, 0, 0 } }, // "Mono2Stereo"
        { 2.0f, { 0, 1, 2, 1, 2, 1, 0, 1 } }, // "Stereo"
        { 1.9f, { 0, 1, 1, 2, 2, 2, 0, 0 } }, // truncated toward zero
    };

    // One engine takes all rows in turn. The last row follows "Stereo", so 1.9 has to bring the
    // "Mono2Stereo" routing back; rounding to 2 would leave the "Stereo" one in place.
    for (const auto& row : rows)
    {
        engine.setParameter (ParameterIndex::plateMode, row.mode);
        EXPECT_EQ (inspect.parameterState().routing, row.routing) << "mode " << row.mode;
    }
}

TEST_F (KX260DspParameters, PlateModeOutOfRangeMutesAndRequestsButKeepsTheRouting)
{
    engine.setParameter (ParameterIndex::plateMode, 1.0f);
    processOneBlock();
    const auto routing = inspect.parameterState().routing;

    // Run the mute down, then an out-of-range mode.
    std::vector<float> silence (48000, 0.0f);
    // One second of silence, long enough for the mode mute to end. The two assertions below then
    // give a baseline of 0, so that the ones in the loop come from the bad mode.
    Channels audio { silence, silence };
    render (engine, audio, { 512 });
    ASSERT_EQ (target (modeMute), 0.0);
    ASSERT_EQ (inspect.selectionRequest(), 0);

    // One value just above the range, one below and one far above. Unlike material or damper, a
    // plate mode outside its range is not moved to the nearest end.
    for (const float mode : { 3.0f, -1.0f, 1.0e9f })
    {
        engine.setParameter (ParameterIndex::plateMode, mode);
        EXPECT_EQ (inspect.parameterState().routing, routing);
        EXPECT_EQ (target (modeMute), 1.0);
        // No block runs inside the loop, so the counter is read at its full starting value.
        EXPECT_EQ (inspect.parameterState().muteCounter, 48000);
        EXPECT_EQ (inspect.selectionRequest(), 1);
    }
}

TEST_F (KX260DspParameters, PlateModeBeforeTheFirstBlockSelectsInPlace)
{
    // The default selection paired both chains with the left early response; "Mono2Stereo" needs the right one.
    const auto& library = sharedTestLibrary();
    const int right = ir::earlyIndex (0, 33, 1);
    engine.setParameter (ParameterIndex::plateMode, 1.0f);
    // No request and an unchanged ring index show that slot 0 itself was given the new selection
    // instead of a further slot being taken.
    EXPECT_EQ (inspect.selectionRequest(), 0);
    EXPECT_EQ (inspect.ringIndex(), 0);
    EXPECT_EQ (inspect.slotEarlyResponse (1)[0], library.set48k.earlyImpulseResponses[right][0]);
    EXPECT_TRUE (inspect.convolverUpdatePending()); // loaded from the first block on
}

TEST_F (KX260DspParameters, PowerThreshold)
{
    // The limit itself counts as off. 0.5 is exact as a float, so this row tests the comparison
    // without rounding.
    const std::pair<float, bool> cases[] = { { 0.0f, false }, { 0.5f, false }, { 0.51f, true }, { 1.0f, true } };

    for (const auto& [value, on] : cases)
    {
        engine.setParameter (ParameterIndex::power, value);
        EXPECT_EQ (inspect.parameterState().powerOn, on) << value;
        EXPECT_EQ (target (powerGain), on ? 1.0 : 0.0) << value;
    }
}

TEST_F (KX260DspParameters, LawTargets)
{
    struct Case
    {
        int index;
        float value;
        int smoothed;
        double expected;
    };

    // Expected values are in the units of the smoothed target: linear gains, and samples for the
    // pre-delay. The pre-delay law is not linear: 0.1 gives 0.303 ms, or 14.544 samples, where a
    // straight line to 500 ms would give 50 ms.
    const Case cases[] = {
        { ParameterIndex::input, 0.0f, inputGain, 0.0 },
        { ParameterIndex::input, 1.7f, inputGain, 8.270676691729323 },
        { ParameterIndex::output, 0.611f, outputGain, 1.0249107415314254 },
        { ParameterIndex::preDelay, 1.0f, preDelay, 24000.0 }, // 500 ms at 48 kHz
        { ParameterIndex::preDelay, 0.0f, preDelay, 0.0 },
        { ParameterIndex::preDelay, 0.1f, preDelay, 0.303 * 48.0 },
        { ParameterIndex::mix, 0.25f, mix, 0.25 },
        { ParameterIndex::mix, 1.0f, mix, 1.0 },
    };

    for (const auto& c : cases)
    {
        engine.setParameter (c.index, c.value);
        EXPECT_NEAR (target (c.smoothed), c.expected, 1e-6) << "index " << c.index << ", value " << c.value;
    }
}

TEST_F (KX260DspParameters, BassCutAndEqDesigns)
{
    const auto expectSame = [] (const BiquadCoefficients& a, const BiquadCoefficients& b) {
        EXPECT_DOUBLE_EQ (a.b0, b.b0);
        EXPECT_DOUBLE_EQ (a.b1, b.b1);
        EXPECT_DOUBLE_EQ (a.a1, b.a1);
        EXPECT_DOUBLE_EQ (a.b2, b.b2);
        EXPECT_DOUBLE_EQ (a.a2, b.a2);
    };

    // The three cutoffs lie on 10 + 990 * value Hz, so 0.1 gives 10 + 99 = 109.
    for (const auto& [value, frequency] : { std::pair { 0.1f, 109.0 }, std::pair { 1.0f, 1000.0 }, std::pair { 0.0f, 10.0 } })
    {
        BiquadCoefficients expected;
        designBilinearBiquad (expected, FilterType::highPass, 48000.0, frequency, 0.7071067811865475, 1.0);
        engine.setParameter (ParameterIndex::bassCut, value);
        expectSame (inspect.parameterState().bassCut, expected);
    }

    // EQ 2 at 0.25: the inverse of the +7.5 dB peak.
    BiquadCoefficients peak;
    // 7.5 dB is a linear gain of about 2.371. The inverse has the reciprocal response, about 0.422
    // at the centre, which is the same amount as a cut.
    designFilter (peak, FilterType::peak, 48000.0, 400.0, 0.3, std::pow (10.0, 7.5 / 20.0));
    const auto cut = peak.inverse();
    engine.setParameter (ParameterIndex::eq2, 0.25f);
    const auto& t = inspect.parameterState().smoothedTargets;
    expectSame ({ t[eq2], t[eq2 + 1], t[eq2 + 2], t[eq2 + 3], t[eq2 + 4] }, cut);
}

TEST_F (KX260DspParameters, IgnoredIndicesAndValues)
{
    // A copy, so that the comparison at the end is with the state before the calls.
    const auto before = inspect.parameterState().smoothedTargets;

    // 0.9 is an ordinary value, so the index alone has to cause the call to be ignored.
    for (const int index : { 13, -1, 64, std::numeric_limits<int>::min() })
        engine.setParameter (index, 0.9f);

    // Infinities are dropped like NaN and do not count as the end of a range, whereas a huge
    // finite value does for the choices.
    for (const float value : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity() })
        for (int index = 0; index < numParameterIndices; ++index)
            engine.setParameter (index, value);

    EXPECT_EQ (inspect.parameterState().smoothedTargets, before);
    EXPECT_EQ (inspect.ringIndex(), 0);
}

TEST_F (KX260DspParameters, ChoicesOutsideTheirRangeCountAsTheirEnds)
{
    engine.setParameter (ParameterIndex::material, 17.0f);
    EXPECT_EQ (inspect.parameterState().materialValue, 5);
    engine.setParameter (ParameterIndex::material, -3.0f);
    EXPECT_EQ (inspect.parameterState().materialValue, 0);
    engine.setParameter (ParameterIndex::damper, 9.99f);
    EXPECT_EQ (inspect.parameterState().damperValue, 9);
    // 1.0e20 does not fit an int, and converting such a float is undefined in C++, so this case
    // depends on the range being applied before the conversion.
    engine.setParameter (ParameterIndex::damper, 1.0e20f);
    EXPECT_EQ (inspect.parameterState().damperValue, 9);
    engine.setParameter (ParameterIndex::plateSize, 1.5f);
    EXPECT_EQ (inspect.parameterState().plateSizeValue, 1.0);
}

TEST_F (KX260DspParameters, BeforePrepareNothingHappens)
{
    KX260Dsp fresh (sharedTestLibrary());

    for (int index = 0; index < numParameterIndices; ++index)
        fresh.setParameter (index, 1.0f);

    EXPECT_EQ (fresh.getMeterValue (0), 0.0);
    fresh.prepare (44100.0, 64, 1, 1);
    // The damper is at its default of 4; it would be 1 had the value pushed before the preparation
    // been kept.
    EXPECT_EQ (KX260DspInspector (fresh).parameterState().damperValue, 4);
}

} // namespace
