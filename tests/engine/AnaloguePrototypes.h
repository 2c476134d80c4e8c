#pragma once

#include <cmath>
#include <complex>

/** The analogue prototypes of the engine's filters, written from their transfer functions, to check the designs and
    the signal path against responses that owe nothing to the designers.

    The bilinear designs map their prototype exactly, prewarped at the design frequency f0: the digital response
    at f is the prototype's at s = j tan (pi f / fs) / tan (pi f0 / fs). The matched designs only approach their
    prototype, which is written here as a magnitude at w in radians per second. */
namespace kx260::test::prototype
{
using Complex = std::complex<double>;

/** The normalised analogue frequency that the bilinear transform, prewarped at f0, maps to f. */
inline Complex bilinearFrequency (double f, double f0, double fs)
{
    return { 0.0, std::tan (M_PI * f / fs) / std::tan (M_PI * f0 / fs) };
}

/** 1 / (s^2 + s / q + 1). */
inline Complex lowPass (Complex s, double q) { return 1.0 / (s * s + s / q + 1.0); }

/** s^2 / (s^2 + s / q + 1). */
inline Complex highPass (Complex s, double q) { return s * s / (s * s + s / q + 1.0); }

/** A (s^2 + (sqrt A / q) s + A) / (A s^2 + (sqrt A / q) s + 1): gain A^2 at DC, 1 toward Nyquist. */
inline Complex lowShelf (Complex s, double a, double q)
{
    const double slope = std::sqrt (a) / q;
    return a * (s * s + slope * s + a) / (a * s * s + slope * s + 1.0);
}

/** (s^2 + (A / q) s + 1) / (s^2 + s / (A q) + 1): gain A at the centre, 1 at DC and toward Nyquist. */
inline Complex peak (Complex s, double a, double q)
{
    return (s * s + (a / q) * s + 1.0) / (s * s + s / (a * q) + 1.0);
}

/** (s + g) / (s + 1): gain g at DC, 1 toward Nyquist. */
inline Complex firstOrderLowShelf (Complex s, double g) { return (s + g) / (s + 1.0); }

/** (g s + 1) / (s + 1): gain 1 at DC, g toward Nyquist. */
inline Complex firstOrderHighShelf (Complex s, double g) { return (g * s + 1.0) / (s + 1.0); }

// The matched designs' prototypes, as magnitudes at w (radians per second) for w0 = 2 pi f0.

inline double matchedLowPass (double w, double w0, double q)
{
    return 1.0 / std::sqrt (std::pow (1.0 - std::pow (w / w0, 2.0), 2.0) + std::pow (w / (q * w0), 2.0));
}

inline double matchedHighPass (double w, double w0, double q)
{
    return 1.0 / std::sqrt (std::pow (1.0 - std::pow (w0 / w, 2.0), 2.0) + std::pow (w0 / (q * w), 2.0));
}

inline double matchedHighShelf (double w, double w0, double q, double g)
{
    const double y = std::pow (w / w0, 2.0);
    const double v = std::pow (w / (w0 * q), 2.0);
    return std::sqrt ((std::pow (1.0 - g * y, 2.0) + g * v) / (std::pow (1.0 - y, 2.0) + v));
}

inline double matchedPeak (double w, double w0, double q, double g)
{
    const double spread = q * q * std::pow (w * w - w0 * w0, 2.0);
    return std::sqrt ((spread + g * g * w0 * w0 * w * w) / (spread + w0 * w0 * w * w));
}
} // namespace kx260::test::prototype
