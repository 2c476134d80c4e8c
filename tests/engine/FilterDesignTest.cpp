/*
 * Checks the two filter designers, designBilinearBiquad and designFilter, through the coefficients
 * they return, either against another design or as a frequency response computed by magnitudeAt.
 * Bilinear responses are compared with analogue transfer functions through the mapping of
 * bilinearFrequency, matched ones with magnitude formulas in radians per second, so the expected
 * curves do not come from the designers. The helpers bilinear and matched return a fresh record
 * per call and the tests share only constants, so their order does not matter. Equality is exact
 * where two calls must end in the same arithmetic, and has a tolerance where rounding or
 * approximation enters.
 */
#include "FilterDesign.h"

#include "AnaloguePrototypes.h"
#include "BiquadResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

using OVN::BiquadCoefficients;
using OVN::FilterType;
using kx260::test::decibels;
using kx260::test::magnitudeAt;
using namespace kx260::test::prototype;

namespace
{
constexpr double pi = 3.141592653589793;

// The records are filled by position and all four members are doubles, so a swapped pair still
// compiles. Frequencies are in Hz and gain is a linear factor, not decibels.
struct Arguments
{
    double fs, f, q, gain;
};

// Returns the record by value, so that a design can stand inside an expression or a braced list
// although the designer writes through a reference.
BiquadCoefficients bilinear (FilterType type, const Arguments& a)
{
    BiquadCoefficients c;
    OVN::designBilinearBiquad (c, type, a.fs, a.f, a.q, a.gain);
    return c;
}

// Goes through designFilter, which picks the method by type. The result is a matched design for
// low-pass, high-pass, high shelf and peak; the other types come out bilinear.
BiquadCoefficients matched (FilterType type, const Arguments& a)
{
    BiquadCoefficients c;
    OVN::designFilter (c, type, a.fs, a.f, a.q, a.gain);
    return c;
}

// Lets a test loop over the numeric codes 3 to 13 and also pass numbers that name no filter type.
FilterType code (std::int32_t value) { return static_cast<FilterType> (value); }

// Near DC the response of a low section at a high rate is ill-conditioned: 1 + a1 + a2 is of the order of
// (2 pi f / fs)^2, 3e-8 for 10 Hz at 384 kHz, so the coefficients' last-bit rounding shows in the eighth digit.
constexpr double lowTolerance = 1e-7;

// Compares exactly, without a tolerance, so it suits only designs that run through the same
// arithmetic. A NaN fails even when both records hold it, because NaN is unequal to itself. The
// checks are EXPECT, so one mismatch does not hide the others.
void expectIdentical (const BiquadCoefficients& actual, const BiquadCoefficients& expected)
{
    EXPECT_EQ (actual.b0, expected.b0);
    EXPECT_EQ (actual.b1, expected.b1);
    EXPECT_EQ (actual.a1, expected.a1);
    EXPECT_EQ (actual.b2, expected.b2);
    EXPECT_EQ (actual.a2, expected.a2);
}

// Spreads over low and high rates, narrow and wide q, and gains below, at and above 1. The 23000
// Hz entry at 48000 Hz sits at about 95.8 % of Nyquist, still under the 99.5 % limit on the design
// frequency.
const std::vector<Arguments> someArguments = { { 44100.0, 1000.0, 0.71, 2.5 },  { 8000.0, 53.9, 0.34, 0.2 },
                                               { 384000.0, 15000.0, 4.0, 10.0 }, { 48000.0, 23000.0, 0.5, 1.0 },
                                               { 22050.0, 20.0, 0.14, 5.6234 } };

} // namespace

TEST (FilterDesign, TypeCodesOutsideThreeToThirteenGiveAPlainGain)
{
    // 2 and 14 are the direct neighbours of the valid range; the two extremes catch a range check
    // that overflows or ignores the sign.
    for (const std::int32_t value : { 0, 1, 2, 14, -1, std::numeric_limits<std::int32_t>::max(),
                                      std::numeric_limits<std::int32_t>::min() })
        for (const auto& a : someArguments)
            for (const auto& c : { bilinear (code (value), a), matched (code (value), a) })
            {
                EXPECT_EQ (c.b0, a.gain) << "code " << value;
                EXPECT_EQ (c.b1, 0.0);
                EXPECT_EQ (c.a1, 0.0);
                EXPECT_EQ (c.b2, 0.0);
                EXPECT_EQ (c.a2, 0.0);
            }
}

TEST (FilterDesign, DesignFilterGivesTheBilinearDesignForTheUnmatchedTypes)
{
    // These seven are the codes 3 to 13 without low-pass, high-pass, high shelf and peak, for
    // which designFilter has designs of its own.
    for (const auto type : { FilterType::firstOrderLowShelf, FilterType::firstOrderHighShelf,
                             FilterType::firstOrderAllPass, FilterType::bandPass, FilterType::notch,
                             FilterType::allPass, FilterType::lowShelf })
        for (const auto& a : someArguments)
        {
            SCOPED_TRACE (static_cast<int> (type));
            expectIdentical (matched (type, a), bilinear (type, a));
        }
}

TEST (FilterDesign, BilinearDesignsAtMostAtNinetyNinePointFivePercentOfNyquist)
{
    for (std::int32_t value = 3; value <= 13; ++value)
        for (const double fs : { 8000.0, 44100.0, 384000.0 })
        {
            SCOPED_TRACE (testing::Message() << "type " << value << " at " << fs << " Hz");
            // At 44100 Hz this is 21939.75 Hz, against a Nyquist frequency of 22050 Hz.
            const double limit = 0.995 * fs / 2.0;
            const auto atLimit = bilinear (code (value), { fs, limit, 0.71, 2.0 });

            // The first value is the next double above the limit, so a limit set even slightly
            // higher fails. The last two lie at and beyond Nyquist, where the prewarping tangent
            // blows up or comes back to zero.
            for (const double f : { std::nextafter (limit, fs), 0.999 * fs / 2.0, fs / 2.0, fs })
                expectIdentical (bilinear (code (value), { fs, f, 0.71, 2.0 }), atLimit);
        }
}

TEST (FilterDesign, FirstOrderDesignsIgnoreQ)
{
    for (const auto type : { FilterType::firstOrderLowShelf, FilterType::firstOrderHighShelf,
                             FilterType::firstOrderAllPass })
        for (const auto& a : someArguments)
        {
            const auto reference = bilinear (type, a);
            // With both second-order terms zero the section has a single pole and zero, which
            // leaves nothing for q to shape.
            EXPECT_EQ (reference.b2, 0.0);
            EXPECT_EQ (reference.a2, 0.0);
            for (const double q : { 1e-3, 1.0, 100.0 })
                expectIdentical (bilinear (type, { a.fs, a.f, q, a.gain }), reference);
        }
}

TEST (FilterDesign, BilinearResponsesAtDcCentreAndNyquist)
{
    // With gain g = 2.5 and q = 0.8. The prewarped bilinear transform maps the design frequency exactly, so the
    // gains there are those of the analogue prototypes: q g for the low- and high-pass, sqrt (g) for the
    // second-order shelves and sqrt ((1 + g^2) / 2) for the first-order ones.
    constexpr double g = 2.5;
    constexpr double q = 0.8;
    struct Case
    {
        FilterType type;
        double atDc, atCentre, atNyquist;
    };
    // The centre gains come to 0.8 * 2.5 = 2 for low- and high-pass, sqrt (2.5) = 1.581 for the
    // second-order shelves and sqrt (7.25 / 2) = 1.904 for the first-order ones.
    const Case cases[] = {
        { FilterType::firstOrderLowShelf, g, std::sqrt ((1.0 + g * g) / 2.0), 1.0 },
        { FilterType::firstOrderHighShelf, 1.0, std::sqrt ((1.0 + g * g) / 2.0), g },
        { FilterType::firstOrderAllPass, g, g, g },
        { FilterType::lowPass, g, q * g, 0.0 },
        { FilterType::highPass, 0.0, q * g, g },
        { FilterType::bandPass, 0.0, g, 0.0 },
        { FilterType::notch, g, 0.0, g },
        { FilterType::allPass, g, g, g },
        { FilterType::lowShelf, g, std::sqrt (g), 1.0 },
        { FilterType::highShelf, 1.0, std::sqrt (g), g },
        { FilterType::peak, 1.0, g, 1.0 },
    };

    for (const auto& c : cases)
        for (const double fs : { 8000.0, 44100.0, 384000.0 })
            for (const double f : { 20.0, 1000.0, 3000.0 })
            {
                SCOPED_TRACE (testing::Message()
                              << "type " << static_cast<int> (c.type) << ", " << f << " Hz at " << fs);
                // Even 3000 Hz at 8000 Hz stays below the limit of 3980 Hz, so the design
                // frequency is used as given and the centre gains hold.
                const auto coefficients = bilinear (c.type, { fs, f, q, g });
                EXPECT_NEAR (magnitudeAt (coefficients, 0.0, fs), c.atDc, lowTolerance);
                EXPECT_NEAR (magnitudeAt (coefficients, f, fs), c.atCentre, lowTolerance);
                // At z = -1 the denominator is 1 - a1 + a2. With a1 near -2 and a2 near 1 that is
                // a sum near 4 rather than a small difference, so the tolerance can be tighter
                // than at DC.
                EXPECT_NEAR (magnitudeAt (coefficients, fs / 2.0, fs), c.atNyquist, 1e-9);
            }
}

TEST (FilterDesign, BilinearDesignsFollowTheirPrototypesAcrossTheBand)
{
    // The types the engine designs bilinearly, against their analogue prototypes through the prewarped mapping.
    constexpr double g = 2.5;
    constexpr double q = 0.8;
    // With A = 1.581 the shelf prototype gives A * A = 2.5 at s = 0, and the peak gives (A / q) /
    // (1 / (A q)) = 2.5 at s = j, which is g in both cases.
    const double a = std::sqrt (g); // the second-order shelf and peak take A = sqrt (gain)
    struct Case
    {
        FilterType type;
        // The common function type lets lambdas with different captures share one array. For low-
        // and high-pass the gain is a plain factor outside the prototype.
        std::function<Complex (Complex)> prototype;
    };
    const Case cases[] = {
        { FilterType::firstOrderLowShelf, [=] (Complex s) { return firstOrderLowShelf (s, g); } },
        { FilterType::firstOrderHighShelf, [=] (Complex s) { return firstOrderHighShelf (s, g); } },
        { FilterType::lowPass, [=] (Complex s) { return g * lowPass (s, q); } },
        { FilterType::highPass, [=] (Complex s) { return g * highPass (s, q); } },
        { FilterType::lowShelf, [=] (Complex s) { return lowShelf (s, a, q); } },
        { FilterType::peak, [=] (Complex s) { return peak (s, a, q); } },
    };

    for (const auto& c : cases)
        for (const double fs : { 8000.0, 44100.0, 384000.0 })
            for (const double f0 : { 20.0, 1000.0, 3000.0 })
            {
                SCOPED_TRACE (testing::Message()
                              << "type " << static_cast<int> (c.type) << ", " << f0 << " Hz at " << fs);
                const auto coefficients = bilinear (c.type, { fs, f0, q, g });

                for (const double ratio : { 0.1, 0.5, 0.9, 1.0, 1.1, 2.0, 10.0, 100.0 })
                {
                    const double f = ratio * f0;

                    // The mapping's tangent runs to infinity at fs / 2 and turns negative above
                    // it. For 3000 Hz at 8000 Hz the bound is 3920 Hz, so ratios up to 1.1 are
                    // checked and 2.0 onward are dropped.
                    if (f >= 0.49 * fs)
                        continue;

                    const double expected = std::abs (c.prototype (bilinearFrequency (f, f0, fs)));
                    // The tolerance is relative because the expected gain may be tiny: the
                    // high-pass at a tenth of f0 is only about 0.025.
                    EXPECT_NEAR (magnitudeAt (coefficients, f, fs), expected, 1e-6 * expected) << "at " << f << " Hz";
                }
            }
}

TEST (FilterDesign, MatchedDesignsMeetTheirPrototypesAtNyquist)
{
    // The low-pass, high shelf and peak reach the prototype's gain at the Nyquist frequency, and at DC the
    // low-pass reaches its overall factor and the shelf and peak 1.
    constexpr double tolerance = 0.1; // dB
    // Counts the combinations that get past the frequency bound below, so that the test cannot
    // pass by skipping nearly all of them.
    int designs = 0;

    for (const double fs : { 8000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0 })
        for (const double f : { 10.0, 200.0, 900.0, 3000.0, 10000.0, 18000.0 })
        {
            if (f >= 0.45 * fs)
                continue;

            const double w0 = 2.0 * pi * f;
            // The Nyquist frequency in radians per second: 2 pi times fs / 2.
            const double nyquist = pi * fs;

            for (const double q : { 0.14, 0.3, 0.71, 2.0, 8.0 })
            {
                SCOPED_TRACE (testing::Message() << f << " Hz, q " << q << " at " << fs);

                for (const double g : { 0.5, 1.0, 3.0 })
                {
                    // The local name hides the prototype function lowPass inside this loop.
                    const auto lowPass = matched (FilterType::lowPass, { fs, f, q, g });
                    EXPECT_NEAR (decibels (magnitudeAt (lowPass, fs / 2.0, fs)),
                                 decibels (g * matchedLowPass (nyquist, w0, q)), tolerance);
                    EXPECT_NEAR (magnitudeAt (lowPass, 0.0, fs), g, lowTolerance * g);
                }

                // 0.25 belongs here because a shelf gain below 1 still follows the shelf formula
                // directly. The peak loop below stays above 1, since a peak cut is formed as an
                // inverse and unity is raised slightly.
                for (const double g : { 1.0, 1.5, 5.6234132519034908, 0.25 })
                {
                    const auto shelf = matched (FilterType::highShelf, { fs, f, q, g });
                    EXPECT_NEAR (decibels (magnitudeAt (shelf, fs / 2.0, fs)),
                                 decibels (matchedHighShelf (nyquist, w0, q, g)), tolerance) << "gain " << g;
                    EXPECT_NEAR (magnitudeAt (shelf, 0.0, fs), 1.0, lowTolerance);
                }

                for (const double g : { 1.5, 5.6234132519034908, 16.0 })
                {
                    const auto peak = matched (FilterType::peak, { fs, f, q, g });
                    EXPECT_NEAR (decibels (magnitudeAt (peak, fs / 2.0, fs)),
                                 decibels (matchedPeak (nyquist, w0, q, g)), tolerance) << "gain " << g;
                    // At w = w0 the spread term of the prototype vanishes and its magnitude is
                    // exactly g.
                    EXPECT_NEAR (decibels (magnitudeAt (peak, f, fs)), decibels (g), tolerance) << "gain " << g;
                    EXPECT_NEAR (magnitudeAt (peak, 0.0, fs), 1.0, lowTolerance);
                }
                ++designs;
            }
        }

    // Of the 42 pairs of rate and frequency 38 stay below 0.45 fs, which gives 190 designs over
    // the five q values.
    EXPECT_GT (designs, 100);
}

TEST (FilterDesign, MatchedHighPassMeetsItsPrototypeAtTheDesignFrequency)
{
    for (const double fs : { 8000.0, 44100.0, 96000.0, 384000.0 })
        for (const double f : { 20.0, 109.0, 1000.0, 3000.0 })
            for (const double q : { 0.5, 0.7071067811865475, 2.0 })
                for (const double g : { 1.0, 2.0 })
                {
                    SCOPED_TRACE (testing::Message() << f << " Hz, q " << q << " at " << fs);
                    const auto highPass = matched (FilterType::highPass, { fs, f, q, g });
                    const double w0 = 2.0 * pi * f;
                    // At w = w0 the prototype reduces to q, so the expected gain is g * q: for g =
                    // 2 and q = 0.5 that is 1, or 0 dB.
                    EXPECT_NEAR (decibels (magnitudeAt (highPass, f, fs)), decibels (g * matchedHighPass (w0, w0, q)),
                                 0.1);
                    // Compared as a linear gain because the expected value is zero, which has no
                    // finite decibel value.
                    EXPECT_NEAR (magnitudeAt (highPass, 0.0, fs), 0.0, lowTolerance);
                }
}

TEST (FilterDesign, MatchedHighShelfAtUnityGainIsFlat)
{
    for (const double fs : { 8000.0, 44100.0, 384000.0 })
        for (const double q : { 0.14, 0.71, 3.0 })
        {
            const auto c = matched (FilterType::highShelf, { fs, 900.0, q, 1.0 });
            // b0 = 1, b1 = a1, b2 = a2 up to rounding: the numerator's slope term is formed as T p / D and the
            // denominator's as J / Cq, which agree only to the last bit.
            EXPECT_NEAR (c.b0, 1.0, 1e-15);
            EXPECT_NEAR (c.b1, c.a1, 1e-15);
            EXPECT_NEAR (c.b2, c.a2, 1e-15);
            // Steps through 33 frequencies; fs / 64 is exact in binary for these rates, so the
            // last step lands on Nyquist itself.
            for (double f = 0.0; f <= fs / 2.0; f += fs / 64.0)
                EXPECT_NEAR (magnitudeAt (c, f, fs), 1.0, 1e-12);
        }
}

TEST (FilterDesign, MatchedPeakAtUnityGainIsRaisedToAMillionthAboveOne)
{
    const auto c = matched (FilterType::peak, { 44100.0, 400.0, 0.3, 1.0 });
    EXPECT_NEAR (c.b0, 1.00000009, 1e-9);
    // The tolerance is a thousandth of the excess over 1, so a design left at exactly unity gain
    // would fail here.
    EXPECT_NEAR (magnitudeAt (c, 400.0, 44100.0), 1.000001, 1e-9);
    EXPECT_NEAR (magnitudeAt (c, 0.0, 44100.0), 1.0, 1e-12);
}

TEST (FilterDesign, MatchedPeakBelowUnityIsTheInverseOfTheBoost)
{
    for (const Arguments& a : { Arguments { 44100.0, 400.0, 0.3, 2.0 }, Arguments { 8000.0, 3000.0, 1.0, 5.6234 },
                                Arguments { 384000.0, 129.0, 0.34, 1.5 } })
    {
        // Inverting the gain twice need not give back the same double, so the comparisons below
        // allow a few units in the last place instead of exact equality.
        const auto cut = matched (FilterType::peak, { a.fs, a.f, a.q, 1.0 / a.gain });
        const auto boostInverted = matched (FilterType::peak, a).inverse();
        EXPECT_DOUBLE_EQ (cut.b0, boostInverted.b0);
        EXPECT_DOUBLE_EQ (cut.b1, boostInverted.b1);
        EXPECT_DOUBLE_EQ (cut.a1, boostInverted.a1);
        EXPECT_DOUBLE_EQ (cut.b2, boostInverted.b2);
        EXPECT_DOUBLE_EQ (cut.a2, boostInverted.a2);
    }
}

TEST (FilterDesign, MatchedHighShelfBelowUnityIsNotTheMirrorImageCut)
{
    // A shelf gain below 1 follows its own prototype, whose cut is shallower near Nyquist than the boost is
    // steep. The engine never designs it so: its cuts are the inverse of the boost by the reciprocal gain.
    const double fs = 8000.0;
    const auto cut = matched (FilterType::highShelf, { fs, 900.0, 0.14, 1.0 / 5.6234132519034908 });
    const auto mirror = matched (FilterType::highShelf, { fs, 900.0, 0.14, 5.6234132519034908 }).inverse();

    // By the shelf formula, with (w / w0)^2 = 19.75 at Nyquist, the cut reaches about -8.7 dB and
    // the inverted boost about -11.2 dB. The difference of roughly 2.5 dB clears the threshold of
    // 2.
    EXPECT_GT (decibels (magnitudeAt (cut, fs / 2.0, fs)) - decibels (magnitudeAt (mirror, fs / 2.0, fs)), 2.0);
}
