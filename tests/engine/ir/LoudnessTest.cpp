#include "ImpulseResponseSets.h"
#include "ResponseAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
using namespace OVN;
using namespace kx260::test;

constexpr int loudnessDamper = 4;

const ImpulseResponseSet& setAt (int rate)
{
    return rate == 0 ? embeddedImpulseResponses().set44k : embeddedImpulseResponses().set48k;
}

std::vector<double> early (const ImpulseResponseSet& set, int pair, int channel)
{
    return widen (set.earlyImpulseResponses[2 * pair + channel], set.earlyLength);
}

/** The energy of e * t, the white-noise power gain of early response e then tail t, as sum over |l| < the early
    length of R_e (l) R_t (l), both autocorrelations being even. */
double chainEnergy (const std::vector<double>& earlyAutocorrelation, const std::vector<double>& tailAutocorrelation)
{
    double sum = 0.0;
    for (std::size_t l = 1; l < earlyAutocorrelation.size(); ++l)
        sum += earlyAutocorrelation[l] * tailAutocorrelation[l];
    return earlyAutocorrelation[0] * tailAutocorrelation[0] + 2.0 * sum;
}

/** The same energy by Parseval from the spectrum of the whole convolution. */
double convolutionEnergy (const std::vector<double>& e, const std::vector<double>& t)
{
    const int fftSize = nextPowerOfTwo (static_cast<int> (e.size() + t.size()));
    const auto a = spectrumOf (e, fftSize);
    const auto b = spectrumOf (t, fftSize);
    double sum = 0.0;
    for (std::size_t k = 0; k < a.size(); ++k)
    {
        const double weight = (k == 0 || k == a.size() - 1) ? 1.0 : 2.0;   // the bins above fftSize / 2 mirror these
        sum += weight * std::norm (a[k] * b[k]);
    }
    return sum / fftSize;
}
} // namespace

TEST (Loudness, WhiteNoiseKeepsItsLevelAtDamperFourForEveryPlate)
{
    for (int rate = 0; rate < 2; ++rate)
    {
        const auto& set = setAt (rate);
        const auto tail = autocorrelation (playedTail (set, loudnessDamper), set.earlyLength);
        double lowest = 1.0e9, highest = -1.0e9;
        for (int p = 0; p < ir::numPairs; ++p)
        {
            const double level = decibels (chainEnergy (autocorrelation (early (set, p, 0), set.earlyLength), tail));
            EXPECT_LT (std::abs (level), 0.01) << set.sampleRate << " Hz, pair " << p;
            lowest = std::min (lowest, level);
            highest = std::max (highest, level);
        }
        std::printf ("%.0f Hz: wet level of white noise from %+.4f dB to %+.4f dB\n", set.sampleRate, lowest, highest);
    }
}

TEST (Loudness, AutocorrelationEnergyMatchesTheWholeConvolution)
{
    for (int rate = 0; rate < 2; ++rate)
    {
        const auto& set = setAt (rate);
        const auto tail = playedTail (set, loudnessDamper);
        const auto tailAutocorrelation = autocorrelation (tail, set.earlyLength);
        for (int p : { 0, 151, 454, 605 })
        {
            const auto e = early (set, p, 1);
            EXPECT_NEAR (chainEnergy (autocorrelation (e, set.earlyLength), tailAutocorrelation),
                         convolutionEnergy (e, tail), 1.0e-6)
                << set.sampleRate << " Hz, pair " << p;
        }
    }
}

TEST (Loudness, BalanceTableHoldsTheLevelDifferenceOfLeftAndRight)
{
    const float* table = embeddedImpulseResponses().balanceTable;
    for (int rate = 0; rate < 2; ++rate)
    {
        const auto& set = setAt (rate);
        const auto tail = autocorrelation (playedTail (set, loudnessDamper), set.earlyLength);
        // Made at 44.1 kHz; the 48 kHz set samples the same plates, so one table serves both.
        const double tolerance = rate == 0 ? 0.001 : 0.1;
        double largestError = 0.0, largestDifference = 0.0;
        for (int p = 0; p < ir::numPairs; ++p)
        {
            const double left = chainEnergy (autocorrelation (early (set, p, 0), set.earlyLength), tail);
            const double right = chainEnergy (autocorrelation (early (set, p, 1), set.earlyLength), tail);
            // The balance gain attenuates the louder channel by the table's dB: flag 1 the left, 0 the right.
            const double difference = decibels (left / right);
            const double signedTable = table[2 * p] != 0.0f ? table[2 * p + 1] : -table[2 * p + 1];
            EXPECT_NEAR (signedTable, difference, tolerance) << set.sampleRate << " Hz, pair " << p;
            largestError = std::max (largestError, std::abs (signedTable - difference));
            largestDifference = std::max (largestDifference, std::abs (difference));
        }
        std::printf ("%.0f Hz: left/right difference up to %.3f dB, table off by at most %.4f dB\n", set.sampleRate,
                     largestDifference, largestError);
    }
}

// Each material's loss and dispersion colour its plates alike at every size: the 8 kHz octave against the 1 kHz
// octave through the wet path, averaged over the sizes, must set the brightest and the darkest material at least
// 4 dB apart, and further apart than the sizes of any one material spread.
TEST (Loudness, MaterialsDifferInBrightnessMoreThanTheirSizes)
{
    for (int rate = 0; rate < 2; ++rate)
    {
        const auto& set = setAt (rate);
        const auto tail = playedTail (set, loudnessDamper);
        const auto reference = autocorrelation (octaveBand (tail, 1000.0, set.sampleRate), set.earlyLength);
        const auto treble = autocorrelation (octaveBand (tail, 8000.0, set.sampleRate), set.earlyLength);

        double brightest = -1.0e9, darkest = 1.0e9, widestSpread = 0.0;
        std::printf ("%.0f Hz: 8 kHz over 1 kHz octave, mean and spread over sizes 0 to 100:", set.sampleRate);
        for (int material = 0; material < ir::numMaterials; ++material)
        {
            double sum = 0.0, lowest = 1.0e9, highest = -1.0e9;
            int count = 0;
            for (int size = 0; size <= 100; size += 10, ++count)
            {
                const auto r = autocorrelation (early (set, ir::pairIndex (material, size), 0), set.earlyLength);
                const double level = decibels (chainEnergy (r, treble) / chainEnergy (r, reference));
                sum += level;
                lowest = std::min (lowest, level);
                highest = std::max (highest, level);
            }
            const double mean = sum / count;
            brightest = std::max (brightest, mean);
            darkest = std::min (darkest, mean);
            widestSpread = std::max (widestSpread, highest - lowest);
            std::printf (" %+.2f (%.2f)", mean, highest - lowest);
        }
        std::printf ("\n");
        EXPECT_GE (brightest - darkest, 4.0) << set.sampleRate << " Hz";
        EXPECT_GT (brightest - darkest, widestSpread) << set.sampleRate << " Hz";
    }
}
