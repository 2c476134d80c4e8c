/*
 * Synthesises a plate's impulse response at two pickups as a bank of decaying cosines, one per
 * mode, and trims it to the part that is played. Rendering and fading are separate steps that both
 * take their end from playedLength. The fade multiplies in place, so it must run once per buffer,
 * after anything that needs the unfaded response.
 */
#include "EarlyResponses.h"

#include "Hash.h"
#include "OscillatorBank.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace OVN::plate
{
namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr std::uint64_t earlySeed = 0x4541524c59504c54ull;

constexpr double exciterCutoff = 60.0;
constexpr double taperStart = 16000.0;
constexpr double fadeSeconds = 0.010;

/** Magnitude of a second-order Butterworth high-pass: r^2 / sqrt (1 + r^4) with r = f / fc. */
double exciterMagnitude (double frequency)
{
    // Only the magnitude is applied, so the modes still start as cosines at phase zero. It is
    // 0.707 at 60 Hz and 0.243 at 30 Hz.
    const double r = frequency / exciterCutoff;
    return r * r / std::sqrt (1.0 + r * r * r * r);
}

/** 1 up to 16 kHz, then cos^2 down to 0 at the highest mode. */
double taper (double frequency, double highest)
{
    if (frequency <= taperStart)
        return 1.0;
    const double c = std::cos (0.5 * pi * (frequency - taperStart) / (highest - taperStart));
    return c * c;
}
} // namespace

void renderEarlyPair (int materialIndex, int sizeIndex, double sampleRate, double* left, double* right, int length)
{
    const Material& material = materials[static_cast<std::size_t> (materialIndex)];
    const Plate plate = Plate::ofSize (material, sizeIndex);
    const double highest = highestModeFrequency (sampleRate);
    // One seed per material for every size, so that a mode moves smoothly as the plate grows.
    const auto modes = plateModes (plate, highest, hash::mix (earlySeed + static_cast<std::uint64_t> (materialIndex)));

    const double modalGain = 4.0 / (material.density * material.thickness * plate.lengthX * plate.lengthY);
    // Energy falling with time constant tau means amplitude falling with 2 tau, hence the 0.5. The
    // sum is 0.69 + 6.25 = 6.94 1/s, so even a mode without material loss drops 60 dB in about 1
    // s.
    const double baseDecay = 3.0 * std::log (10.0) / 10.0 + 0.5 / earlyDecayTime;

    OscillatorBank bank (static_cast<int> (modes.size()), OscillatorBank::Outputs::two);
    for (std::size_t k = 0; k < modes.size(); ++k)
    {
        const PlateMode& mode = modes[k];
        const double w = 2.0 * pi * mode.frequency;
        const double sigma = baseDecay + 0.5 * material.lossFactorAt (w) * w;
        const double weight = modalGain * mode.shapeAt (driverPosition) * exciterMagnitude (mode.frequency)
                              * taper (mode.frequency, highest);
        const auto step = std::exp (-sigma / sampleRate) * std::polar (1.0, w / sampleRate);
        bank.set (static_cast<int> (k), 1.0, step, weight * mode.shapeAt (leftPickupPosition),
                  weight * mode.shapeAt (rightPickupPosition));
    }

    // The bank renders no further than the played length, so the samples after it get their zeros
    // here.
    std::fill (left, left + length, 0.0);
    std::fill (right, right + length, 0.0);
    bank.render (left, right, std::min (length, playedLength (material, sampleRate)));
}

// The small offset keeps rounding from adding a sample: a 0.1 s window at 44.1 kHz gives 4410
// samples, 0 to 4409, even if the product lands just above 4410.
int playedLength (const Material& material, double sampleRate)
{
    // n / fs < window.
    return static_cast<int> (std::ceil (material.earlyWindowSeconds * sampleRate - 1.0e-6));
}

void fadeEarlyResponse (const Material& material, double sampleRate, double* x, int length)
{
    const double window = material.earlyWindowSeconds;
    const double fadeStart = window - fadeSeconds;
    const int played = std::min (length, playedLength (material, sampleRate));
    for (int n = 0; n < played; ++n)
    {
        const double t = n / sampleRate;
        if (t > fadeStart)
        {
            const double c = std::cos (0.5 * pi * (t - fadeStart) / fadeSeconds);
            x[n] *= c * c;
        }
    }
    std::fill (x + played, x + length, 0.0);
}

} // namespace OVN::plate
