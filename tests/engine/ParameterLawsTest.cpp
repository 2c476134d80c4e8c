/*
 * Checks the laws that turn control values of 0 to 1 into a gain, a frequency, a delay and EQ
 * coefficients. The scalar laws are compared with tables of expected values, and inputs outside
 * the range must give the same result as the nearer end. The EQ bands are judged mostly by their
 * magnitude response, so those tests constrain what a filter does to a signal; one cut is also
 * compared coefficient by coefficient.
 */
#include "BiquadResponse.h"
#include "FilterDesign.h"
#include "ParameterLaws.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace OVN;
using kx260::test::decibels;
using kx260::test::magnitudeAt;

struct LawCase
{
    // Control value passed to the law; some rows go outside 0 to 1 on purpose.
    float value;
    double expected;
    // Largest absolute error EXPECT_NEAR accepts; 0.0 demands the exact double.
    double tolerance;
};

TEST (ParameterLaws, PotentiometerGain)
{
    const LawCase cases[] = {
        { 0.0f, 0.0, 0.0 },                       // silence, exactly
        { 0.611f, 1.0249107415314254, 0.0 },      // the default, +0.21 dB, exactly
        { 0.5f, 0.61824, 1e-5 },                  // -4.18 dB
        { 1.0f, 8.2707, 1e-4 },                   // +18.35 dB
        { 1.5f, 8.270676691729323, 0.0 },         // above 1 counts as 1
        { -0.25f, 0.0, 0.0 },                     // below 0 counts as 0
        { 0.3f, 0.3364107358497916, 1e-7 },       // the taper point 0.068: R = 680 Ohm
    };

    for (const auto& c : cases)
        EXPECT_NEAR (potentiometerGain (c.value), c.expected, c.tolerance) << "v = " << c.value;

    EXPECT_EQ (potentiometerGain (1.0f), potentiometerGain (1.5f));

    // The comparison is strict, so a flat stretch fails as well as a dip. The last step may pass
    // 1, where the gain is capped, so the gain just below 1 must still lie under the cap.
    for (float v = 0.0f; v < 1.0f; v += 0.01f)
        EXPECT_LT (potentiometerGain (v), potentiometerGain (v + 0.01f)) << "rises at v = " << v;
}

TEST (ParameterLaws, BassCutFrequency)
{
    // The rows lie on 10 + 990 v, so 0.5 gives 505. The check below is exact and ignores the
    // tolerance: a double computed straight from 0.1f would be about 109.0000015 and fail.
    const LawCase cases[] = {
        { 0.0f, 10.0, 0.0 }, { 0.1f, 109.0, 0.0 }, { 0.5f, 505.0, 0.0 }, { 1.0f, 1000.0, 0.0 },
        { -1.0f, 10.0, 0.0 }, { 2.0f, 1000.0, 0.0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (bassCutFrequency (c.value), c.expected) << "v = " << c.value;
}

TEST (ParameterLaws, PreDelayMilliseconds)
{
    const LawCase cases[] = {
        { 0.0f, 0.0, 0.0 },      { 0.1f, 0.303, 1e-6 },  { 0.33f, 0.999, 1e-3 },  { 0.5f, 4.835, 1e-3 },
        { 0.75f, 49.14, 1e-2 },  { 0.9f, 197.6, 1e-1 },  { 1.0f, 500.0, 0.0 },    { -0.5f, 0.0, 0.0 },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (preDelayMilliseconds (c.value), c.expected, c.tolerance) << "v = " << c.value;

    // 500 ms is 24000 samples at 48 kHz.
    EXPECT_EQ (preDelayMilliseconds (1.0f) * 48000.0 / 1000.0, 24000.0);
}

struct EqBand
{
    int band;
    double frequency; // where the band's gain is its full boost or cut
};

TEST (ParameterLaws, EqGainAtItsFrequency)
{
    // The low shelf reaches its gain at DC; the peak at its centre; the high shelf toward Nyquist.
    const EqBand bands[] = { { 0, 0.0 }, { 1, 400.0 }, { 2, 20000.0 } };
    const double fs = 48000.0;

    for (const auto& b : bands)
    {
        for (const float v : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
        {
            // Gain in dB, linear in v: 0 gives -15, 0.25 gives -7.5, 0.5 is flat and 1 gives +15.
            const double expected = 30.0 * v - 15.0;
            const double tolerance = b.band == 2 ? 0.5 : 0.01; // a shelf at 900 Hz is not flat by 20 kHz yet
            EXPECT_NEAR (decibels (magnitudeAt (eqBandCoefficients (b.band, fs, v), b.frequency, fs)), expected, tolerance)
                << "band " << b.band << ", v = " << v;
        }
    }
}

TEST (ParameterLaws, EqCutIsTheInverseOfTheMirroredBoost)
{
    const double fs = 44100.0;

    for (int band = 0; band < 3; ++band)
    {
        for (const float v : { 0.0f, 0.1f, 0.25f, 0.4f })
        {
            const auto cut = eqBandCoefficients (band, fs, v);
            // Mirroring v about 0.5 flips the sign of the dB gain: 0.1 cuts by 12 dB, 0.9 boosts
            // by 12 dB.
            const auto boost = eqBandCoefficients (band, fs, 1.0f - v);

            for (const double f : { 20.0, 200.0, 400.0, 900.0, 5000.0, 20000.0 })
                EXPECT_NEAR (magnitudeAt (cut, f, fs) * magnitudeAt (boost, f, fs), 1.0, 1e-6)
                    << "band " << band << ", v = " << v << ", " << f << " Hz";
        }
    }

    // EQ 2 at 0.25: the inverse of the +7.5 dB peak, a 7.5 dB cut at 400 Hz.
    BiquadCoefficients peak;
    // The gain argument is a linear amplitude, hence the conversion from dB: +7.5 dB is about
    // 2.371.
    designFilter (peak, FilterType::peak, fs, 400.0, 0.3, std::pow (10.0, 7.5 / 20.0));
    const auto expected = peak.inverse();
    const auto cut = eqBandCoefficients (1, fs, 0.25f);
    // Equal coefficients also fix the phase, which the magnitude products above leave open.
    EXPECT_DOUBLE_EQ (cut.b0, expected.b0);
    EXPECT_DOUBLE_EQ (cut.b1, expected.b1);
    EXPECT_DOUBLE_EQ (cut.a1, expected.a1);
    EXPECT_DOUBLE_EQ (cut.b2, expected.b2);
    EXPECT_DOUBLE_EQ (cut.a2, expected.a2);
    EXPECT_NEAR (decibels (magnitudeAt (cut, 400.0, fs)), -7.5, 0.01);
}

TEST (ParameterLaws, EqOutsideTheRangeCountsAsItsEnds)
{
    for (int band = 0; band < 3; ++band)
    {
        const auto below = eqBandCoefficients (band, 48000.0, -3.0f);
        const auto bottom = eqBandCoefficients (band, 48000.0, 0.0f);
        const auto above = eqBandCoefficients (band, 48000.0, 7.0f);
        const auto top = eqBandCoefficients (band, 48000.0, 1.0f);
        EXPECT_EQ (below.b0, bottom.b0);
        EXPECT_EQ (below.a2, bottom.a2);
        EXPECT_EQ (above.b0, top.b0);
        EXPECT_EQ (above.a2, top.a2);
    }
}

} // namespace
