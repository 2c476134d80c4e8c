/*
 * Maps the host's single-precision control values to a linear gain, a corner frequency, a delay
 * time and equaliser coefficients. The functions share no state and may be called in any order.
 * Each bounds its value or its result, so out-of-range input lands on an end of the range.
 */
#include "ParameterLaws.h"

#include "FilterDesign.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace OVN
{

double potentiometerGain (float value) noexcept
{
    // Resistance of the wiper, as a fraction of the track, at 0, 1, ..., 10 tenths of the rotation.
    static constexpr std::array<double, 11> taper { 0.0,   0.011, 0.035, 0.068, 0.101, 0.143,
                                                    0.258, 0.479, 0.703, 0.909, 1.0 };
    const double v = value;
    const double c = v > 1.0 ? 10.0 : (v < 0.0 ? 0.0 : 10.0 * v);
    const int i = static_cast<int> (c);
    // At full rotation i is 10; holding j at 9 keeps the read of entry j + 1 inside the table.
    const int j = std::min (i, 9);
    const double r = 10000.0 * (taper[static_cast<std::size_t> (i)]
                                + (taper[static_cast<std::size_t> (j + 1)] - taper[static_cast<std::size_t> (i)]) * (c - i));
    return (10000.0 / ((10000.0 - r) + 1000.0) + 1.0) * (r / (3300.0 + r));
}

double bassCutFrequency (float value) noexcept
{
    const float v = std::clamp (value, 0.0f, 1.0f);
    return static_cast<double> (990.0f * v + 10.0f);
}

double preDelayMilliseconds (float value) noexcept
{
    const double v = value;
    // The two pieces meet near 1 ms: at 0.33 the line gives 0.9999 and the exponential about
    // 0.9990.
    const double ms = v <= 0.33 ? 3.03 * v : 0.0468 * std::exp (9.2755 * v);
    return ms > 499.0 ? 500.0 : std::max (ms, 0.0);
}

BiquadCoefficients eqBandCoefficients (int band, double sampleRate, float value) noexcept
{
    const double v = std::clamp (value, 0.0f, 1.0f);
    const double g = std::pow (10.0, (30.0 * v - 15.0) / 20.0);
    // A value of 0.25 gives -7.5 dB, g = 0.42 and d = 2.37, so a 7.5 dB boost is designed and then
    // inverted.
    const double d = g > 1.0 ? g : 1.0 / g;

    BiquadCoefficients boost;

    switch (band)
    {
        // q has no effect on the first-order shelf.
        case 0:  designBilinearBiquad (boost, FilterType::firstOrderLowShelf, sampleRate, 200.0, 1.0, d); break;
        case 1:  designFilter (boost, FilterType::peak, sampleRate, 400.0, 0.3, d); break;
        default: designFilter (boost, FilterType::highShelf, sampleRate, 900.0, 0.14, d); break;
    }

    return g < 1.0 ? boost.inverse() : boost;
}

} // namespace OVN
