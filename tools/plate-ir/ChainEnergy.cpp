/*
 * Measures the energy and octave balance of white noise passed through an early response and a
 * tail in series, without convolving the two. The constructor does the long transforms once and
 * reduces the tail to autocorrelations, one broadband and one per octave, cut to the early
 * response's length. Each later query needs one short forward and inverse transform of the early
 * response, then sums over lags; it reads the shared plans and tables and allocates its own
 * buffers.
 */
#include "ChainEnergy.h"

#include "RealFft.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace OVN::plate
{
// 1999 gives 2048 and 2048 stays 2048; anything below 2 gives 1.
int nextPowerOfTwo (int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

namespace
{
/** |X (k)|^2 of x zero-padded to fftSize, in the spectrum's real parts. */
ComplexBuffer powerSpectrum (const double* x, int length, int fftSize, fftw_plan forward)
{
    auto real = realBuffer (fftSize);
    auto spectrum = complexBuffer (fftSize);
    std::copy (x, x + length, real.get());
    std::fill (real.get() + length, real.get() + fftSize, 0.0);

    fftw_execute_dft_r2c (forward, real.get(), spectrum.get());
    for (int k = 0; k <= fftSize / 2; ++k)
    {
        auto& c = spectrum[static_cast<std::size_t> (k)];
        c[0] = c[0] * c[0] + c[1] * c[1];
        c[1] = 0.0;
    }
    return spectrum;
}

/** The first numLags values of the inverse transform of a power spectrum (which it overwrites). */
std::vector<double> lagsOf (fftw_complex* power, int numLags, int fftSize, fftw_plan inverse)
{
    auto real = realBuffer (fftSize);
    fftw_execute_dft_c2r (inverse, power, real.get());
    std::vector<double> r (static_cast<std::size_t> (numLags));
    for (int l = 0; l < numLags; ++l)
        r[static_cast<std::size_t> (l)] = real[static_cast<std::size_t> (l)] / fftSize;
    return r;
}

/** sum over |l| < R.size() of a (l) b (l), both even. */
double evenProduct (const std::vector<double>& a, const std::vector<double>& b)
{
    // Negative lags mirror the positive ones and are counted by doubling; lag 0 has no mirror
    // image. b needs at least as many lags as a, and a at least one.
    double sum = 0.0;
    for (std::size_t l = 1; l < a.size(); ++l)
        sum += a[l] * b[l];
    return a[0] * b[0] + 2.0 * sum;
}
} // namespace

std::vector<double> autocorrelation (const double* x, int length, int numLags, int fftSize, fftw_plan forward,
                                     fftw_plan inverse)
{
    auto power = powerSpectrum (x, length, fftSize, forward);
    return lagsOf (power.get(), numLags, fftSize, inverse);
}

ChainEnergy::ChainEnergy (const std::vector<double>& tail, int earlyLengthToUse, double sampleRate)
    : earlyLength (earlyLengthToUse),
      fftSize (nextPowerOfTwo (2 * earlyLengthToUse - 1))
{
    const int tailLength = static_cast<int> (tail.size());
    // Only lags below earlyLength are kept, so padding by earlyLength - 1 zeros is enough to keep
    // circular wrap-around out of them.
    const int tailFftSize = nextPowerOfTwo (tailLength + earlyLength - 1);
    const auto tailPlans = makeRealFftPlans (tailFftSize);
    const auto power = powerSpectrum (tail.data(), tailLength, tailFftSize, tailPlans.forward);

    const auto bins = static_cast<std::size_t> (tailFftSize / 2 + 1);
    // The inverse transform destroys its input and each octave below needs the full spectrum
    // again, so the transforms work on a copy.
    auto copy = complexBuffer (tailFftSize);
    std::memcpy (copy.get(), power.get(), bins * sizeof (fftw_complex));
    tailAutocorrelation = lagsOf (copy.get(), earlyLength, tailFftSize, tailPlans.inverse);

    for (std::size_t b = 0; b < octaveCentres.size(); ++b)
    {
        const double low = octaveCentres[b] / std::sqrt (2.0);
        const double high = octaveCentres[b] * std::sqrt (2.0);
        for (std::size_t k = 0; k < bins; ++k)
        {
            const double f = static_cast<double> (k) * sampleRate / tailFftSize;
            // The upper edge is exclusive, as neighbouring octaves share it. An octave reaching
            // past half the sample rate counts just the bins that exist: at 44.1 kHz the top one
            // stops at 22050 Hz instead of 22627 Hz, and bandWidths follows.
            const bool inside = k > 0 && f >= low && f < high;
            copy[k][0] = inside ? power[k][0] : 0.0;
            copy[k][1] = 0.0;
            bandWidths[b] += inside ? 1.0 : 0.0;
        }
        bandAutocorrelations[b] = lagsOf (copy.get(), earlyLength, tailFftSize, tailPlans.inverse);
    }
    fftw_destroy_plan (tailPlans.forward);
    fftw_destroy_plan (tailPlans.inverse);

    const auto plans = makeRealFftPlans (fftSize);
    forward = plans.forward;
    inverse = plans.inverse;
}

ChainEnergy::~ChainEnergy()
{
    fftw_destroy_plan (forward);
    fftw_destroy_plan (inverse);
}

std::vector<double> ChainEnergy::earlyAutocorrelation (const double* early) const
{
    return autocorrelation (early, earlyLength, earlyLength, fftSize, forward, inverse);
}

double ChainEnergy::energyAfter (const double* early) const
{
    return evenProduct (earlyAutocorrelation (early), tailAutocorrelation);
}

OctaveLevels ChainEnergy::balanceAfter (const double* early) const
{
    const auto r = earlyAutocorrelation (early);
    // White noise carries the same power in every bin: the dry power of an octave is its bin count.
    OctaveLevels density;
    for (std::size_t b = 0; b < density.size(); ++b)
        density[b] = evenProduct (r, bandAutocorrelations[b]) / bandWidths[b];
    OctaveLevels levels;
    // Scale factors common to the octaves cancel here: the reference comes out at 0 dB, an octave
    // of twice its density at 3.01 dB.
    for (std::size_t b = 0; b < levels.size(); ++b)
        levels[b] = 10.0 * std::log10 (density[b] / density[referenceOctave]);
    return levels;
}

} // namespace OVN::plate
