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

constexpr int aluminum = 1;
constexpr int gold = 4;

const ImpulseResponseSet& setAt (int rate)
{
    return rate == 0 ? embeddedImpulseResponses().set44k : embeddedImpulseResponses().set48k;
}

std::vector<double> early (const ImpulseResponseSet& set, int material, int size, int channel)
{
    return widen (set.earlyImpulseResponses[ir::earlyIndex (material, size, channel)], set.earlyLength);
}

/** When an octave band first arrives: the first time its 0.25 ms energy envelope reaches a tenth of its largest
    value in the first 30 ms. */
double arrivalTime (const std::vector<double>& x, double centre, double sampleRate)
{
    auto power = octaveBand (x, centre, sampleRate);
    for (auto& p : power)
        p *= p;
    const auto envelope = movingAverage (power, static_cast<int> (0.00025 * sampleRate));
    const auto searched = envelope.begin() + static_cast<std::ptrdiff_t> (0.03 * sampleRate);
    const double peak = *std::max_element (envelope.begin(), searched);
    const auto first = std::find_if (envelope.begin(), searched, [&] (double e) { return e >= 0.1 * peak; });
    return static_cast<double> (first - envelope.begin()) / sampleRate;
}
} // namespace

TEST (EarlyResponses, LeftAndRightAreDecorrelated)
{
    for (int rate = 0; rate < 2; ++rate)
    {
        const auto& set = setAt (rate);
        const int maxLag = static_cast<int> (std::lround (0.001 * set.sampleRate));
        double largest = 0.0;
        for (int p = 0; p < ir::numPairs; ++p)
        {
            const int material = p / ir::numSizes;
            const int size = p % ir::numSizes;
            const double c = peakCrossCorrelation (early (set, material, size, 0), early (set, material, size, 1), maxLag);
            EXPECT_LT (c, 0.3) << set.sampleRate << " Hz, pair " << p;
            largest = std::max (largest, c);
        }
        std::printf ("%.0f Hz: largest left/right cross-correlation within 1 ms %.3f\n", set.sampleRate, largest);
    }
}

// Bending waves are dispersive: a band around f travels at the group velocity 2 sqrt (2 pi f kappa) and reaches a
// point at the distance r after t = r / (2 sqrt (2 pi f kappa)), so f t^2 = r^2 / (8 pi kappa). A plate's modal
// density is A / (2 kappa) modes per hertz; with driver and pickups at fixed fractions of the sides, r^2 grows with
// the area A, so f t^2 measures the modal density up to a constant. Lx grows 2.5-fold from size 0 to size 100:
// the area, and the modal density, 6.25-fold.
TEST (EarlyResponses, ModalDensityRisesWithSize)
{
    constexpr double centre = 4000.0;
    for (int rate = 0; rate < 2; ++rate)
    {
        const auto& set = setAt (rate);
        double least = 1.0e9, most = 0.0;
        for (int material = 0; material < ir::numMaterials; ++material)
        {
            for (int channel = 0; channel < 2; ++channel)
            {
                std::vector<double> density;
                for (int size = 0; size <= 100; size += 20)
                {
                    const double t = arrivalTime (early (set, material, size, channel), centre, set.sampleRate);
                    density.push_back (centre * t * t);
                }
                for (std::size_t i = 1; i < density.size(); ++i)
                    EXPECT_GT (density[i], density[i - 1]) << set.sampleRate << " Hz, material " << material
                                                           << ", channel " << channel << ", size " << 20 * i;
                const double growth = density.back() / density.front();
                least = std::min (least, growth);
                most = std::max (most, growth);
                EXPECT_GT (growth, 4.0) << set.sampleRate << " Hz, material " << material << ", channel " << channel;
                EXPECT_LT (growth, 9.0) << set.sampleRate << " Hz, material " << material << ", channel " << channel;
            }
        }
        std::printf ("%.0f Hz: modal density from size 0 to size 100 grows %.2f- to %.2f-fold\n", set.sampleRate,
                     least, most);
    }
}

// The softer plate disperses more: its 250 Hz band lags its 8 kHz band by sqrt (kappa_Al / kappa_Au), nearly twice,
// as much as Aluminum's.
TEST (EarlyResponses, MaterialsDifferInDispersion)
{
    for (int rate = 0; rate < 2; ++rate)
    {
        const auto& set = setAt (rate);
        const auto lag = [&] (int material, int size, int channel)
        {
            const auto x = early (set, material, size, channel);
            return arrivalTime (x, 250.0, set.sampleRate) - arrivalTime (x, 8000.0, set.sampleRate);
        };
        for (int size : { 0, 50, 100 })
        {
            for (int channel = 0; channel < 2; ++channel)
            {
                const double goldLag = lag (gold, size, channel);
                const double aluminumLag = lag (aluminum, size, channel);
                std::printf ("%.0f Hz, size %d, channel %d: 250 Hz after 8 kHz by %.2f ms (Gold), %.2f ms (Aluminum)\n",
                             set.sampleRate, size, channel, 1000.0 * goldLag, 1000.0 * aluminumLag);
                EXPECT_GT (aluminumLag, 0.0) << set.sampleRate << " Hz, size " << size << ", channel " << channel;
                EXPECT_GT (goldLag, 1.3 * aluminumLag) << set.sampleRate << " Hz, size " << size << ", channel " << channel;
            }
        }
    }
}
