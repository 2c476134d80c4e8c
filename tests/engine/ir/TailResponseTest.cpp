/*
 * Checks the embedded tails, as the wet path plays them, at both sample rates and for every Damper
 * step. The tests cover how decay time varies with Damper and frequency, how quiet the end of a
 * tail is, and whether its envelope repeats itself. Each one builds its tails afresh through
 * playedTail, so they depend on no shared results or order. The measured figures are printed as
 * well, which shows how much margin the limits leave.
 */
#include "ImpulseResponseSets.h"
#include "ResponseAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace
{
using namespace OVN;
using namespace kx260::test;

constexpr std::array<double, 7> octaveCentres { 125.0, 250.0, 500.0, 1000.0, 2000.0, 4000.0, 8000.0 };
// These index octaveCentres and must move with it if a band is added or removed.
constexpr std::size_t band1k = 3;
constexpr std::size_t band8k = 6;

const ImpulseResponseSet& setAt (int rate)
{
    // Any rate other than 0 selects the 48 kHz set, so the tests' loops over 0 and 1 cover both.
    return rate == 0 ? embeddedImpulseResponses().set44k : embeddedImpulseResponses().set48k;
}

using DecayTable = std::array<std::array<double, octaveCentres.size()>, ir::numTails>;

DecayTable decayTimes (const ImpulseResponseSet& set)
{
    DecayTable t60 {};
    for (int d = 0; d < ir::numTails; ++d)
    {
        // The tail is rendered once per Damper and then filtered separately for each octave. Rows
        // of the table are Damper steps, columns are bands.
        const auto tail = playedTail (set, d);
        for (std::size_t b = 0; b < octaveCentres.size(); ++b)
            t60[d][b] = schroederT60 (octaveBand (tail, octaveCentres[b], set.sampleRate), set.sampleRate);
    }
    return t60;
}

void print (const DecayTable& t60, double sampleRate)
{
    std::printf ("T60 (s) at %.0f Hz by Damper, octave bands 125 Hz to 8 kHz\n", sampleRate);
    for (int d = 0; d < ir::numTails; ++d)
    {
        std::printf ("  %d:", d);
        for (double t : t60[d])
            std::printf (" %6.3f", t);
        std::printf ("\n");
    }
}
} // namespace

TEST (TailResponses, DecayTimesGrowWithDamperAndFallWithFrequency)
{
    for (int rate = 0; rate < 2; ++rate)
    {
        const auto& set = setAt (rate);
        const auto t60 = decayTimes (set);
        print (t60, set.sampleRate);

        // Neighbouring Damper steps are compared within each band, which orders the whole column.
        // Equal times pass, as the comparison is not strict.
        for (std::size_t b = 0; b < octaveCentres.size(); ++b)
            for (int d = 1; d < ir::numTails; ++d)
                EXPECT_GE (t60[d][b], t60[d - 1][b])
                    << set.sampleRate << " Hz, " << octaveCentres[b] << " Hz band, Damper " << d;

        // Only the 8 kHz and 1 kHz bands are compared, so the bands between them may vary without
        // failing the test.
        for (int d = 0; d < ir::numTails; ++d)
            EXPECT_LT (t60[d][band8k], t60[d][band1k]) << set.sampleRate << " Hz, Damper " << d;

        // The designed decay at 1 kHz, the same at both rates.
        EXPECT_NEAR (t60[0][band1k], 0.82, 0.05) << set.sampleRate;
        EXPECT_NEAR (t60[9][band1k], 6.32, 0.3) << set.sampleRate;
    }
}

TEST (TailResponses, DecayBelowSixtyDecibelsBeforeTheirEnd)
{
    for (int rate = 0; rate < 2; ++rate)
    {
        const auto& set = setAt (rate);
        double highest = -1000.0;
        for (int d = 0; d < ir::numTails; ++d)
        {
            const auto tail = playedTail (set, d);
            // The level of the first 10 ms after the unit impulse, against the last 5 %.
            const auto start = meanSquare (tail, 1, static_cast<std::size_t> (0.01 * set.sampleRate));
            // Integer division gives the length of the last twentieth: a tail of 100000 samples is
            // measured over its final 5000.
            const auto end = meanSquare (tail, tail.size() - tail.size() / 20, tail.size());
            // Both figures are means per sample, so the different lengths of the two windows do
            // not bias the ratio. -60 dB means a millionth of the starting power.
            const double level = decibels (end / start);
            EXPECT_LT (level, -60.0) << set.sampleRate << " Hz, Damper " << d;
            highest = std::max (highest, level);
        }
        std::printf ("%.0f Hz: the last 5 %% of every tail at most %.1f dB\n", set.sampleRate, highest);
    }
}

TEST (TailResponses, EnvelopeHasNoPeriodicRevival)
{
    for (int rate = 0; rate < 2; ++rate)
    {
        const auto& set = setAt (rate);
        const double fs = set.sampleRate;
        double largest = 0.0;
        for (int d = 0; d < ir::numTails; ++d)
        {
            const auto tail = playedTail (set, d);
            // From 10 ms (after the unit impulse) to the fade-out of the last 5 %.
            const auto begin = static_cast<std::ptrdiff_t> (0.01 * fs);
            const auto end = static_cast<std::ptrdiff_t> (tail.size() - tail.size() / 20);
            std::vector<double> power (tail.begin() + begin, tail.begin() + end);
            for (auto& p : power)
                p *= p;

            // The 1 ms envelope relative to its 50 ms trend: the decay removed, the fine structure kept. The ends,
            // where the trend's window is cut short, are left out.
            const auto envelope = movingAverage (power, static_cast<int> (0.001 * fs));
            // At 48 kHz the trend spans about 2400 samples and the envelope about 48, so the trend
            // follows the decay while the envelope keeps the detail.
            const auto trendWidth = static_cast<std::size_t> (0.05 * fs);
            const auto trend = movingAverage (power, static_cast<int> (trendWidth));
            std::vector<double> fluctuation;
            // Starting and stopping half a trend width from the ends keeps the trend's window
            // whole. Subtracting 1 centres the ratio on zero: an envelope 20 % above its trend
            // gives 0.2, and a smooth decay gives almost nothing. Without that, the constant
            // offset would correlate at every lag.
            for (std::size_t n = trendWidth / 2; n + trendWidth / 2 < power.size(); ++n)
                fluctuation.push_back (envelope[n] / trend[n] - 1.0);

            // Stopping at half the length leaves at least half of the samples overlapping at every
            // lag, so a peak never rests on a few products.
            const auto r = autocorrelation (fluctuation, static_cast<int> (fluctuation.size() / 2));
            double peak = 0.0;
            std::size_t peakLag = 0;
            // Short lags are skipped because smoothing makes neighbouring envelope values alike,
            // which says nothing about a repeat. At 48 kHz the search starts at lag 4800.
            for (auto l = static_cast<std::size_t> (0.1 * fs); l < r.size(); ++l)
            {
                // r[0] is the fluctuation's own energy, so the ratio cannot exceed 1 apart from
                // rounding. The peak starts at 0, so negative correlation is ignored.
                if (r[l] / r[0] > peak)
                {
                    peak = r[l] / r[0];
                    peakLag = l;
                }
            }
            largest = std::max (largest, peak);
            // An exact 2:1 plate, whose modes share one lattice, measures about 0.2 here at its period (0.84 s);
            // this plate stays below 0.1.
            EXPECT_LT (peak, 0.15) << fs << " Hz, Damper " << d << ", lag " << static_cast<double> (peakLag) / fs << " s";
        }
        std::printf ("%.0f Hz: envelope autocorrelation beyond 100 ms at most %.3f\n", fs, largest);
    }
}
