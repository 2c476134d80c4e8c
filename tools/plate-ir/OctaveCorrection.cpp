/*
 * Turns octave gains in dB into a minimum-phase filter and applies it to a signal by multiplying
 * spectra, which reshapes the balance without pre-ringing. The constructor fixes each bin's
 * position on the octave scale; apply derives the filter through the cepstrum on each call, in
 * buffers of its own, and overwrites x with the result.
 */
#include "OctaveCorrection.h"

#include "RealFft.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace OVN::plate
{
namespace
{
constexpr double ln10Over20 = 0.11512925464970228;   // ln (10) / 20: dB to natural log of a magnitude
} // namespace

// With at least fourfold padding, only filter taps more than three lengths late can wrap round
// into the samples kept.
OctaveCorrection::OctaveCorrection (int lengthToUse, double sampleRate)
    : length (lengthToUse),
      fftSize (nextPowerOfTwo (4 * lengthToUse))
{
    const double lowest = std::log2 (octaveCentres.front() / 1000.0);
    const double highest = std::log2 (octaveCentres.back() / 1000.0);
    for (int k = 0; k <= fftSize / 2; ++k)
    {
        // Bins outside 125 Hz to 16 kHz take the end positions, -3 and 4, so the outer gains hold
        // beyond the outer centres.
        const double f = std::max (1.0, k * sampleRate / fftSize);
        octavePositions.push_back (std::clamp (std::log2 (f / 1000.0), lowest, highest));
    }

    const auto plans = makeRealFftPlans (fftSize);
    forward = plans.forward;
    inverse = plans.inverse;
}

OctaveCorrection::~OctaveCorrection()
{
    fftw_destroy_plan (forward);
    fftw_destroy_plan (inverse);
}

void OctaveCorrection::apply (const OctaveLevels& gains, double* x) const
{
    const auto bins = static_cast<std::size_t> (fftSize / 2 + 1);
    const auto size = static_cast<std::size_t> (fftSize);
    auto real = realBuffer (fftSize);
    auto spectrum = complexBuffer (fftSize);
    auto filter = complexBuffer (fftSize);

    // ln |G| per bin, the octave gains interpolated linearly in log frequency (centres one octave apart).
    const double first = std::log2 (octaveCentres.front() / 1000.0);
    for (std::size_t k = 0; k < bins; ++k)
    {
        const double position = octavePositions[k] - first;
        // 1414 Hz has position 3.5, halfway between gains 3 and 4. The cap keeps below + 1 in
        // range at the top centre, where position 7 becomes below 6 with fraction 1.
        const auto below = std::min (static_cast<std::size_t> (position), gains.size() - 2);
        const double fraction = position - static_cast<double> (below);
        filter[k][0] = ln10Over20 * (gains[below] + fraction * (gains[below + 1] - gains[below]));
        filter[k][1] = 0.0;
    }

    // The real cepstrum, folded onto positive quefrencies, transforms to the log of the minimum-phase response.
    fftw_execute_dft_c2r (inverse, filter.get(), real.get());
    // Entries 0 and size / 2 are their own mirror images and stay undoubled. The folding leaves ln
    // |G| as the real part and adds the phase as the imaginary part.
    for (std::size_t n = 1; n < size / 2; ++n)
        real[n] *= 2.0;
    std::fill (real.get() + size / 2 + 1, real.get() + size, 0.0);
    for (std::size_t n = 0; n < size; ++n)
        real[n] /= fftSize;
    fftw_execute_dft_r2c (forward, real.get(), filter.get());

    std::copy (x, x + length, real.get());
    std::fill (real.get() + length, real.get() + size, 0.0);
    fftw_execute_dft_r2c (forward, real.get(), spectrum.get());
    for (std::size_t k = 0; k < bins; ++k)
    {
        const auto g = std::exp (std::complex<double> (filter[k][0], filter[k][1]));
        const auto y = std::complex<double> (spectrum[k][0], spectrum[k][1]) * g;
        spectrum[k][0] = y.real() / fftSize;
        spectrum[k][1] = y.imag() / fftSize;
    }
    fftw_execute_dft_c2r (inverse, spectrum.get(), real.get());
    std::copy (real.get(), real.get() + length, x);
}

} // namespace OVN::plate
