#pragma once

#include "BiquadCoefficients.h"

#include <cmath>
#include <complex>

namespace kx260::test
{

/** |H(e^jw)| of a record at frequency f (Hz) for sample rate fs. */
inline double magnitudeAt (const OVN::BiquadCoefficients& c, double f, double fs)
{
    const auto z1 = std::polar (1.0, -2.0 * M_PI * f / fs); // z^-1 on the unit circle
    const auto numerator = c.b0 + (c.b1 + c.b2 * z1) * z1;
    const auto denominator = 1.0 + (c.a1 + c.a2 * z1) * z1;
    return std::abs (numerator / denominator);
}

inline double decibels (double gain) { return 20.0 * std::log10 (gain); }

inline bool isFinite (const OVN::BiquadCoefficients& c)
{
    return std::isfinite (c.b0) && std::isfinite (c.b1) && std::isfinite (c.a1) && std::isfinite (c.b2)
        && std::isfinite (c.a2);
}

/** Both poles of 1 + a1 z^-1 + a2 z^-2 lie strictly inside the unit circle exactly when (a1, a2) lies inside the
    stability triangle |a2| < 1, |a1| < 1 + a2; the test is exact on the stored coefficients. */
inline bool hasPolesInsideUnitCircle (const OVN::BiquadCoefficients& c)
{
    return isFinite (c) && std::abs (c.a2) < 1.0 && std::abs (c.a1) < 1.0 + c.a2;
}

/** The largest pole magnitude, for messages. */
inline double largestPoleRadius (const OVN::BiquadCoefficients& c)
{
    const double discriminant = c.a1 * c.a1 - 4.0 * c.a2;

    if (discriminant < 0.0)
        return std::sqrt (c.a2);

    // The root of larger magnitude, formed without cancellation.
    return std::abs ((-c.a1 - std::copysign (std::sqrt (discriminant), c.a1)) / 2.0);
}

} // namespace kx260::test
