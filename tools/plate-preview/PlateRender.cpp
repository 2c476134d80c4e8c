/*
 * Convolves a mono input with a plate's left and right early responses and the Damper's tail by
 * multiplying spectra in one zero-padded FFT size. Both channels share the input and tail spectra;
 * only the early response and the balance gain differ. Two small generators supply test inputs in
 * the double precision that the convolution works in.
 */
#include "PlateRender.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>

namespace OVN::preview
{
namespace
{
constexpr double pi = 3.14159265358979323846;

int nextPowerOfTwo (int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

// The length must not exceed fftSize, as the copy has no bound of its own. The result holds the
// fftSize / 2 + 1 bins from zero to Nyquist, unscaled.
std::vector<std::complex<double>> spectrumOf (const double* x, int length, int fftSize)
{
    std::vector<double> padded (static_cast<std::size_t> (fftSize), 0.0);
    std::copy (x, x + length, padded.begin());
    std::vector<std::complex<double>> spectrum (static_cast<std::size_t> (fftSize / 2 + 1));
    // FFTW_ESTIMATE leaves the arrays untouched while planning, so padded can be filled before the
    // plan exists.
    const auto plan = fftw_plan_dft_r2c_1d (fftSize, padded.data(), reinterpret_cast<fftw_complex*> (spectrum.data()),
                                            FFTW_ESTIMATE);
    fftw_execute (plan);
    fftw_destroy_plan (plan);
    return spectrum;
}

std::vector<double> widen (const float* x, int length)
{
    return { x, x + length };
}
} // namespace

std::array<std::vector<float>, 2> renderThroughPlate (const std::vector<double>& input, const ImpulseResponseSet& set,
                                                      const float* balanceTable, PlateSetting setting)
{
    const int pair = ir::pairIndex (setting.material, setting.size);
    const int tailLength = set.tailLengths[static_cast<std::size_t> (setting.damper)];
    // Convolving lengths a and b gives a + b - 1, so three signals give their sum less 2. A
    // shorter FFT would wrap the end of the decay onto the start.
    const int length = static_cast<int> (input.size()) + set.earlyLength + tailLength - 2;
    const int fftSize = nextPowerOfTwo (length);

    const auto in = spectrumOf (input.data(), static_cast<int> (input.size()), fftSize);
    const auto tail = widen (set.tailImpulseResponses[static_cast<std::size_t> (setting.damper)], tailLength);
    const auto tailSpectrum = spectrumOf (tail.data(), tailLength, fftSize);

    // Balance: attenuate the louder channel (flag 1: the left) by the table's dB.
    const float attenuation = std::pow (10.0f, balanceTable[2 * pair + 1] / -20.0f);
    const bool attenuateLeft = balanceTable[2 * pair] != 0.0f;
    // With 6 dB, flag 1 gives about { 0.501, 1.0 } and flag 0 the reverse.
    const std::array<double, 2> balance { attenuateLeft ? attenuation : 1.0, attenuateLeft ? 1.0 : attenuation };

    std::array<std::vector<float>, 2> out;
    for (std::size_t channel = 0; channel < 2; ++channel)
    {
        const auto early = widen (set.earlyImpulseResponses[static_cast<std::size_t> (2 * pair) + channel],
                                  set.earlyLength);
        auto spectrum = spectrumOf (early.data(), set.earlyLength, fftSize);
        for (std::size_t k = 0; k < spectrum.size(); ++k)
            spectrum[k] *= in[k] * tailSpectrum[k];

        // The inverse transform may overwrite its input, so it runs on this channel's own spectrum
        // and leaves the shared ones intact.
        std::vector<double> y (static_cast<std::size_t> (fftSize));
        const auto plan = fftw_plan_dft_c2r_1d (fftSize, reinterpret_cast<fftw_complex*> (spectrum.data()), y.data(),
                                                FFTW_ESTIMATE);
        fftw_execute (plan);
        fftw_destroy_plan (plan);

        // FFTW scales neither direction: forward then inverse multiplies by fftSize, which the
        // division undoes.
        const double gain = ir::wetFactor * ir::wetRateGain (set.sampleRate) * balance[channel] / fftSize;
        out[channel].resize (static_cast<std::size_t> (length));
        for (std::size_t n = 0; n < out[channel].size(); ++n)
            out[channel][n] = static_cast<float> (y[n] * gain);
    }
    return out;
}

std::vector<double> click()
{
    return { 1.0 };
}

std::vector<double> snareBurst (double sampleRate)
{
    const auto length = static_cast<std::size_t> (0.25 * sampleRate);
    std::vector<double> x (length);
    std::uint32_t state = 0x12345678u;
    for (std::size_t n = 0; n < length; ++n)
    {
        const double t = static_cast<double> (n) / sampleRate;
        state = state * 1664525u + 1013904223u;   // a linear congruential generator: only a test signal
        // The top 24 bits, 0 to 16777215, map to -1 up to just under 1; the low bits of such a
        // generator repeat after short periods.
        const double noise = static_cast<double> (state >> 8) / 8388608.0 - 1.0;
        const double attack = std::min (1.0, t / 0.001);
        x[n] = attack * (0.6 * noise * std::exp (-t / 0.045) + 0.5 * std::sin (2.0 * pi * 190.0 * t) * std::exp (-t / 0.03));
    }
    return x;
}

} // namespace OVN::preview
