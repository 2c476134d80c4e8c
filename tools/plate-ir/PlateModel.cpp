/*
 * Turns a material's constants and a size into a plate, and the plate into the sorted list of its
 * vibration modes. The material reduces to kappa, which together with the side lengths fixes the
 * mode frequencies and their mean spacing. The functions change no shared state, so equal
 * arguments give equal results.
 */
#include "PlateModel.h"

#include "Hash.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace OVN::plate
{

// Internal loss: a small hysteretic part and a viscous one that grows with frequency. Low in the stiff light
// alloys; high in the soft heavy metals, whose plates sound darker.
const std::array<Material, 6> materials { {
    { "Steel", 200.0e9, 7850.0, 0.29, 0.50e-3, 1.2e-4, 1.3e-9, 0.100 },
    { "Aluminum", 69.0e9, 2700.0, 0.33, 0.80e-3, 1.0e-5, 0.0, 0.035 },
    { "Bronze", 110.0e9, 8800.0, 0.34, 0.50e-3, 1.2e-4, 3.3e-9, 0.100 },
    { "Silver", 83.0e9, 10490.0, 0.37, 0.50e-3, 1.2e-4, 5.3e-9, 0.100 },
    { "Gold", 79.0e9, 19300.0, 0.42, 0.50e-3, 0.0, 1.25e-8, 0.100 },
    { "Titanium", 116.0e9, 4506.0, 0.32, 0.65e-3, 0.8e-4, 0.08e-9, 0.060 },
} };

double Material::lossFactorAt (double angularFrequency) const
{
    return lossFactor + viscousLossTime * angularFrequency;
}

double Material::kappa() const
{
    // For Steel D is about 2.27 N m and the mass per area 3.925 kg/m^2, so kappa comes to about
    // 0.761 m^2/s.
    const double bendingStiffness = youngsModulus * thickness * thickness * thickness
                                    / (12.0 * (1.0 - poissonRatio * poissonRatio));
    return std::sqrt (bendingStiffness / (density * thickness));
}

Plate Plate::withLength (double kappa, double lengthX)
{
    return { kappa, lengthX, lengthX / std::pow (2.0, 0.95) };
}

Plate Plate::ofSize (const Material& material, int sizeIndex)
{
    // The double 1.5 comes first, so nothing is divided as integers: index 50 gives 1.75 m.
    return withLength (material.kappa(), 1.0 + 1.5 * sizeIndex / 100.0);
}

double PlateMode::shapeAt (PlatePoint point) const
{
    constexpr double pi = 3.14159265358979323846;
    return std::sin (m * pi * point.x) * std::sin (n * pi * point.y);
}

double highestModeFrequency (double sampleRate)
{
    // 44.1 kHz gives 19845 Hz; 48 kHz would give 21600 Hz and is capped at 20000 Hz.
    return std::min (20000.0, 0.45 * sampleRate);
}

std::vector<PlateMode> plateModes (const Plate& plate, double maxFrequency, std::uint64_t seed)
{
    constexpr double pi = 3.14159265358979323846;
    constexpr double jitterFraction = 0.3;

    const double jitterRange = jitterFraction * plate.meanModeSpacing();
    // A mode nominally just above maxFrequency can be jittered down into range, so the search goes
    // that much further.
    const double reach = maxFrequency + jitterRange;
    // f_mn = kappa / (2 pi) ((m pi / Lx)^2 + (n pi / Ly)^2) = (kappa pi / 2) ((m / Lx)^2 + (n / Ly)^2)
    const double scale = 0.5 * plate.kappa * pi;
    const auto nominal = [&] (int m, int n)
    {
        const double u = m / plate.lengthX;
        const double v = n / plate.lengthY;
        return scale * (u * u + v * v);
    };

    std::vector<PlateMode> modes;
    // The nominal frequency rises with m and n, so the first one beyond reach ends its loop.
    for (int m = 1; nominal (m, 1) <= reach; ++m)
    {
        for (int n = 1; nominal (m, n) <= reach; ++n)
        {
            // Keyed by m and n rather than drawn in sequence, so a mode's jitter does not depend
            // on maxFrequency.
            const double u = hash::unitInterval (hash::combine (seed, static_cast<std::uint64_t> (m),
                                                                static_cast<std::uint64_t> (n), 0));
            const double frequency = nominal (m, n) + jitterRange * (2.0 * u - 1.0);
            if (frequency >= lowestModeFrequency && frequency <= maxFrequency)
                modes.push_back ({ m, n, frequency });
        }
    }

    // No two modes share both m and n, so the order is unique although std::sort is not stable.
    std::sort (modes.begin(), modes.end(), [] (const PlateMode& a, const PlateMode& b)
               { return std::tie (a.frequency, a.m, a.n) < std::tie (b.frequency, b.m, b.n); });
    return modes;
}

} // namespace OVN::plate
