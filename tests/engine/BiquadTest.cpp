/*
 * Checks the five-coefficient filter record, its inverse and the running state that applies it.
 * Records come from the two design functions, so the tests cover realistic shapes, and fixed
 * random seeds make every run see the same noise. The state is compared with a directly written
 * difference equation and with a round trip through a record and its inverse.
 */
#include "BiquadState.h"
#include "FilterDesign.h"

#include "BiquadResponse.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

using OVN::BiquadCoefficients;
using OVN::BiquadState;
using OVN::FilterType;

namespace
{
// Picks one of two functions with the same parameters: designFilter when matched is true,
// designBilinearBiquad otherwise.
BiquadCoefficients design (FilterType type, double fs, double f, double q, double gain, bool matched = false)
{
    BiquadCoefficients c;
    (matched ? OVN::designFilter : OVN::designBilinearBiquad) (c, type, fs, f, q, gain);
    return c;
}

/** A few records of every shape: second order with complex and real poles, first order, resonant. */
std::vector<BiquadCoefficients> sampleRecords()
{
    return { design (FilterType::peak, 44100.0, 129.0, 0.34, 3.7583),
             design (FilterType::lowShelf, 48000.0, 53.9, 0.71, 1.6481),
             design (FilterType::firstOrderHighShelf, 96000.0, 1560.0, 0.71, 10.0),
             design (FilterType::firstOrderLowShelf, 8000.0, 200.0, 0.71, 5.6234),
             design (FilterType::peak, 44100.0, 400.0, 0.3, 5.6234, true),
             design (FilterType::highShelf, 192000.0, 900.0, 0.14, 3.0, true),
             design (FilterType::lowPass, 44100.0, 3000.0, 4.0, 1.0, true) };
}
} // namespace

TEST (BiquadCoefficients, InverseExchangesNumeratorAndDenominator)
{
    // The braces fill b0, b1, a1, b2, a2 in that order. The inverse divides by b0 and swaps the
    // sides, so its b1 is a1 / b0 = 0.25 / 2 = 0.125. Dividing by 2 is exact in binary, which
    // allows EXPECT_EQ.
    const BiquadCoefficients c { 2.0, -0.5, 0.25, 0.125, -0.75 };
    const BiquadCoefficients inverse = c.inverse();
    EXPECT_EQ (inverse.b0, 0.5);
    EXPECT_EQ (inverse.b1, 0.125);
    EXPECT_EQ (inverse.a1, -0.25);
    EXPECT_EQ (inverse.b2, -0.375);
    EXPECT_EQ (inverse.a2, 0.0625);
}

TEST (BiquadCoefficients, InverseHasTheReciprocalResponse)
{
    // Both responses are taken at 44100 Hz even for records designed at other rates, because the
    // reciprocal holds at each point of the unit circle. A record with a zero on the circle would
    // not fit here.
    for (const auto& c : sampleRecords())
    {
        const auto inverse = c.inverse();
        for (double f = 0.0; f <= 22050.0; f += 245.0)
            EXPECT_NEAR (kx260::test::magnitudeAt (c, f, 44100.0) * kx260::test::magnitudeAt (inverse, f, 44100.0),
                         1.0, 1e-9)
                << "at " << f << " Hz";
    }
}

TEST (BiquadState, RunsTheDifferenceEquation)
{
    std::mt19937 random (7);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);

    for (const auto& c : sampleRecords())
    {
        BiquadState state;
        std::array<double, 3> x {}, y {};

        for (int n = 0; n < 2000; ++n)
        {
            // The new array is built from the old one before the assignment, which shifts the
            // history by one sample. At this point y still holds the two previous outputs in y[0]
            // and y[1].
            x = { noise (random), x[0], x[1] };
            const double expected = c.b0 * x[0] + c.b1 * x[1] + c.b2 * x[2] - c.a1 * y[0] - c.a2 * y[1];
            y = { expected, y[0], y[1] };
            ASSERT_NEAR (state.process (c, x[0]), expected, 1e-9 * (1.0 + std::abs (expected))) << "sample " << n;
        }
    }
}

TEST (BiquadState, RecordThenItsInverseGivesTheInputBack)
{
    std::mt19937 random (11);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);

    for (const auto& c : sampleRecords())
    {
        const auto inverse = c.inverse();
        // Each filter needs its own state, as the two see different signals. The round trip stays
        // close over 20000 samples only while the inverse is stable too, that is, while the
        // record's zeros lie inside the unit circle.
        BiquadState forward, backward;
        for (int n = 0; n < 20000; ++n)
        {
            const double x = noise (random);
            ASSERT_NEAR (backward.process (inverse, forward.process (c, x)), x, 1e-9) << "sample " << n;
        }
    }
}

TEST (BiquadState, ResetReturnsToSilence)
{
    const auto c = design (FilterType::peak, 44100.0, 129.0, 0.34, 3.7583);
    BiquadState state;
    for (int n = 0; n < 10; ++n)
        state.process (c, 1.0);

    state.reset();
    EXPECT_EQ (state.s1, 0.0);
    EXPECT_EQ (state.s2, 0.0);
    // With both state values at zero, a zero input must give exactly zero, with no remainder of
    // the ten samples before.
    EXPECT_EQ (state.process (c, 0.0), 0.0);
}
