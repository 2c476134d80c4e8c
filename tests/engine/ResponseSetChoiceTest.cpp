/*
 * Checks how a sample rate is matched to one of two response sets, 44.1 or 48 kHz, and to whole up
 * and down factors, so that set rate * up / down gives the wanted rate. Tables fix the choice for
 * exact and for approximated rates, and a sweep bounds the pitch error over the supported range.
 * closestBoundedRatio, which finds the nearest fraction with limited terms, is compared with a
 * brute-force search.
 */
#include "ResponseSetChoice.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace OVN;

struct RateCase
{
    double rate;
    double set;
    int up;
    int down;
};

TEST (ResponseSetChoice, SetAndFactorsByRate)
{
    // g1 and g2 are the greatest common divisors of the rate with 44100 and 48000. The set with
    // the larger one wins, as it gives the smaller up-factor: 47000 / 1000 = 47 over 48000 / 1000
    // = 48, against 470 / 441 from the other set.
    const RateCase cases[] = {
        { 22050.0, 44100.0, 1, 2 },
        { 32000.0, 48000.0, 2, 3 },
        { 44100.0, 44100.0, 1, 1 },
        { 48000.0, 48000.0, 1, 1 },
        { 64000.0, 48000.0, 4, 3 },
        { 88200.0, 44100.0, 2, 1 },
        { 96000.0, 48000.0, 2, 1 },
        { 176400.0, 44100.0, 4, 1 },
        { 192000.0, 48000.0, 4, 1 },
        { 8000.0, 48000.0, 1, 6 },
        { 11025.0, 44100.0, 1, 4 },
        { 16000.0, 48000.0, 1, 3 },
        { 24000.0, 48000.0, 1, 2 },
        { 352800.0, 44100.0, 8, 1 },
        { 384000.0, 48000.0, 8, 1 },
        { 47000.0, 48000.0, 47, 48 },   // g1 = 100 < g2 = 1000
        { 45000.0, 48000.0, 15, 16 },   // g1 = 900 < g2 = 3000
        { 37800.0, 44100.0, 6, 7 },     // g1 = 6300 > g2 = 600
    };

    for (const auto& c : cases)
    {
        const auto choice = chooseResponseSet (c.rate);
        SCOPED_TRACE (c.rate);
        EXPECT_EQ (choice.irBaseRate, c.set);
        EXPECT_EQ (choice.upFactor, c.up);
        EXPECT_EQ (choice.downFactor, c.down);
        EXPECT_FALSE (choice.approximated);
    }
}

TEST (ResponseSetChoice, RatesWhoseRatioDoesNotFitUseTheClosestThatDoes)
{
    struct Case
    {
        double rate;
        double set;
        int up;
        int down;
    };

    // Both sets' closest fitting ratios are inaudibly close: the smaller up-factor serves. 44101 Hz shares only 1
    // with either set; 1 / 1 from 44.1 kHz is 2.3e-5 off, 509 / 554 from 48 kHz 1.9e-6.
    const Case cheaper[] = { { 44101.0, 44100.0, 1, 1 }, { 44105.0, 44100.0, 1, 1 }, { 47999.0, 48000.0, 1, 1 },
                             { 96001.0, 48000.0, 2, 1 }, { 45678.0, 48000.0, 59, 62 }, { 88199.0, 44100.0, 2, 1 },
                             { 8004.0, 48000.0, 1, 6 } };

    // 45678 Hz shows the trade: 550 / 531 from 44.1 kHz would be only 7.4e-7 off, but 59 / 62 from
    // 48 kHz, 1.3e-5 off, has a far smaller up-factor.
    for (const auto& c : cheaper)
    {
        const auto choice = chooseResponseSet (c.rate);
        EXPECT_TRUE (choice.approximated) << c.rate;
        EXPECT_EQ (choice.irBaseRate, c.set) << c.rate;
        EXPECT_EQ (choice.upFactor, c.up) << c.rate;
        EXPECT_EQ (choice.downFactor, c.down) << c.rate;
    }

    // 100003 Hz: 25 / 12 from 48 kHz is 3.0e-5 off, 610 / 269 from 44.1 kHz 7.2e-6; both inaudible, 25 / 12 serves.
    // 353079 Hz: 8 / 1 from 44.1 kHz is 7.9e-4 off, too far; 434 / 59 from 48 kHz, 1.6e-5, serves.
    EXPECT_EQ (chooseResponseSet (100003.0).upFactor, 25);
    // The error limit lies between this 7.9e-4 and the 5.0e-4 accepted above for 8004 Hz as 48000
    // / 6.
    const auto far = chooseResponseSet (353079.0);
    EXPECT_EQ (far.irBaseRate, 48000.0);
    EXPECT_EQ (far.upFactor, 434);
    EXPECT_EQ (far.downFactor, 59);

    const Ratio closest = closestBoundedRatio (45678, 44100, 640);
    EXPECT_EQ (closest.numerator, 550);
    EXPECT_EQ (closest.denominator, 531);
}

TEST (ResponseSetChoice, EveryRateFromEightTo384KilohertzFits)
{
    // Every integer rate, and a fractional one in every kilohertz: both terms at most 640, the pitch error small.
    double worst = 0.0;

    for (int f = 8000; f <= 384000; ++f)
    {
        for (const double rate : { static_cast<double> (f), f + 0.37 })
        {
            // Fractional rates are tried only just above whole kilohertz; 384000.37 is dropped
            // because it is out of range.
            if (! isSupportedSampleRate (rate) || (rate != f && f % 1000 != 0))
                continue;

            const auto choice = chooseResponseSet (rate);
            // ASSERT ends the test at the first failure, so a broken rule does not report hundreds
            // of thousands of rates.
            ASSERT_GE (choice.upFactor, 1);
            ASSERT_GE (choice.downFactor, 1);
            ASSERT_LE (choice.upFactor, maximumConversionFactor) << rate;
            ASSERT_LE (choice.downFactor, maximumConversionFactor) << rate;

            const double ratio = static_cast<double> (choice.upFactor) / choice.downFactor;
            // The error is taken from the truncated rate: 8000.37 Hz is served as 8000, and
            // measured from 8000.37 it would be 4.6e-5 off, failing the exact check below.
            const double error = std::abs (ratio * choice.irBaseRate / std::trunc (rate) - 1.0);
            worst = std::max (worst, error);

            if (! choice.approximated)
            {
                ASSERT_LT (error, 1e-12) << rate; // exact up to the truncation of the rate
            }
        }
    }

    EXPECT_LE (worst, inaudiblePitchError);
}

TEST (ResponseSetChoice, ClosestBoundedRatioIsTheClosest)
{
    // Against an exhaustive search over every fraction with terms up to the bound.
    const std::pair<std::int64_t, std::int64_t> targets[] = { { 44101, 44100 }, { 45678, 44100 }, { 383999, 48000 },
                                                             { 8001, 44100 },  { 100003, 48000 }, { 355, 113 } };

    for (const auto& [n, d] : targets)
    {
        for (const std::int64_t bound : { 7, 64, 640 })
        {
            const double x = static_cast<double> (n) / static_cast<double> (d);

            // Targets outside 1 / bound ... bound are left out: 383999 / 48000 is just under 8, so
            // it is skipped for a bound of 7.
            if (x > static_cast<double> (bound) || x < 1.0 / static_cast<double> (bound))
                continue;

            double best = 1e9;

            // For each q only numerators next to x * q can be closest. For 355 / 113 and q = 7, x
            // * q is 21.99, so with a bound of 64 p runs from 20 to 23 and meets 22.
            for (std::int64_t q = 1; q <= bound; ++q)
                for (std::int64_t p = std::max<std::int64_t> (1, static_cast<std::int64_t> (x * q) - 1);
                     p <= std::min (bound, static_cast<std::int64_t> (x * q) + 2); ++p)
                    best = std::min (best, std::abs (static_cast<double> (p) / static_cast<double> (q) - x));

            const Ratio r = closestBoundedRatio (n, d, bound);
            EXPECT_LE (r.numerator, bound);
            EXPECT_LE (r.denominator, bound);
            // Distances are compared rather than terms, since two different fractions can be
            // equally close.
            EXPECT_NEAR (std::abs (static_cast<double> (r.numerator) / static_cast<double> (r.denominator) - x), best, 1e-15)
                << n << " / " << d << " within " << bound;
        }
    }

    // A fraction that fits comes back reduced.
    EXPECT_EQ (closestBoundedRatio (96000, 48000, 640).numerator, 2);
    EXPECT_EQ (closestBoundedRatio (96000, 48000, 640).denominator, 1);
    EXPECT_EQ (closestBoundedRatio (64000, 48000, 640).numerator, 4);
    EXPECT_EQ (closestBoundedRatio (64000, 48000, 640).denominator, 3);
}

TEST (ResponseSetChoice, SupportedRange)
{
    EXPECT_TRUE (isSupportedSampleRate (8000.0));
    EXPECT_TRUE (isSupportedSampleRate (384000.0));
    EXPECT_FALSE (isSupportedSampleRate (7999.9));
    EXPECT_FALSE (isSupportedSampleRate (384000.5));
    EXPECT_FALSE (isSupportedSampleRate (0.0));
    EXPECT_FALSE (isSupportedSampleRate (-48000.0));
    // Every ordered comparison with NaN is false, so the range check must require the rate to be
    // inside, not merely fail to find it outside.
    EXPECT_FALSE (isSupportedSampleRate (std::nan ("")));
}

} // namespace
