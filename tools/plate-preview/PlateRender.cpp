/*
 * Runs test signals through a fresh KX260Dsp and measures the spectral balance of what comes back.
 * A caller makes a click or a snare-like burst, renders it to two channels, and may pass a channel
 * of the click's render to the balance measurement, which sums FFT power by octave. That
 * measurement treats its input as an impulse response, so only the click's render suits it. The
 * functions share no mutable state of their own, and each render prepares its own engine, so no
 * tail carries over from one plate to the next.
 */
#include "PlateRender.h"

#include "KX260Dsp.h"
#include "ParameterIndex.h"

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

// The smallest power of two that is at least n, for example 4096 for 4000; 1 for n of 1 or less. n
// must not exceed 2^30, or the doubling overflows int.
int nextPowerOfTwo (int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

// The signal is zero-padded, so length must not exceed fftSize. A real input needs only the bins
// from 0 Hz to Nyquist, fftSize / 2 + 1 of them. FFTW does not normalise the result, which cancels
// out where only ratios of power are used.
std::vector<std::complex<double>> spectrumOf (const double* x, int length, int fftSize)
{
    std::vector<double> padded (static_cast<std::size_t> (fftSize), 0.0);
    std::copy (x, x + length, padded.begin());
    std::vector<std::complex<double>> spectrum (static_cast<std::size_t> (fftSize / 2 + 1));
    // FFTW_ESTIMATE plans without overwriting the arrays; a measuring plan would destroy the
    // samples already copied in. The cast relies on std::complex<double> having the memory layout
    // of fftw_complex.
    const auto plan = fftw_plan_dft_r2c_1d (fftSize, padded.data(), reinterpret_cast<fftw_complex*> (spectrum.data()),
                                            FFTW_ESTIMATE);
    fftw_execute (plan);
    fftw_destroy_plan (plan);
    return spectrum;
}

constexpr int blockSize = 4096;
constexpr float mono2Stereo = 1.0f;
} // namespace

std::array<std::vector<float>, 2> renderThroughEngine (const std::vector<double>& input, double sampleRate,
                                                       PlateSetting setting)
{
    KX260Dsp engine (embeddedImpulseResponses());
    engine.prepare (sampleRate, blockSize, 2, 2);
    engine.setParameter (ParameterIndex::plateMode, mono2Stereo);
    engine.setParameter (ParameterIndex::material, static_cast<float> (setting.material));
    engine.setParameter (ParameterIndex::plateSize, static_cast<float> (setting.size) / 100.0f);
    engine.setParameter (ParameterIndex::damper, static_cast<float> (setting.damper));
    engine.setParameter (ParameterIndex::mix, 1.0f);

    // The mode mute holds half a second with two outputs and releases through a 50 ms smoother.
    const auto leadIn = static_cast<std::size_t> (1.2 * sampleRate);
    // Has to be at least as long as the early response and the longest tail together, since the
    // crop at the end reads that far past the input.
    const auto longestTail = static_cast<std::size_t> (10.2 * sampleRate);
    std::array<std::vector<float>, 2> channels;
    for (auto& channel : channels)
    {
        channel.assign (leadIn + input.size() + longestTail, 0.0f);
        std::transform (input.begin(), input.end(), channel.begin() + static_cast<std::ptrdiff_t> (leadIn),
                        [] (double x) { return static_cast<float> (x); });
    }

    // Processes in place, with the same buffers as input and output. No block exceeds the size
    // given to prepare; the last one is shorter when the length is not a multiple of 4096.
    for (std::size_t start = 0; start < channels[0].size(); start += blockSize)
    {
        const auto n = std::min<std::size_t> (blockSize, channels[0].size() - start);
        float* pointers[] { channels[0].data() + start, channels[1].data() + start };
        engine.process (static_cast<int> (n), pointers, pointers);
    }

    // Up to the end of the Damper's tail.
    const auto& set = sampleRate == 48000.0 ? embeddedImpulseResponses().set48k : embeddedImpulseResponses().set44k;
    const auto length = input.size() + static_cast<std::size_t> (set.earlyLength)
                        + static_cast<std::size_t> (set.tailLengths[static_cast<std::size_t> (setting.damper)]);
    // Drops the silent lead-in, so sample 0 of the result is the moment the input starts. The new
    // vector is built from the old one's range before it replaces it.
    for (auto& channel : channels)
        channel = { channel.begin() + static_cast<std::ptrdiff_t> (leadIn),
                    channel.begin() + static_cast<std::ptrdiff_t> (leadIn + length) };
    return channels;
}

std::array<double, octaveCentres.size()> octaveBalance (const std::vector<float>& impulseResponse, double sampleRate)
{
    const int fftSize = nextPowerOfTwo (static_cast<int> (impulseResponse.size()));
    std::vector<double> x (impulseResponse.begin(), impulseResponse.end());
    const auto spectrum = spectrumOf (x.data(), static_cast<int> (x.size()), fftSize);

    std::array<double, octaveCentres.size()> power {};
    std::array<int, octaveCentres.size()> bins {};
    // Bin k lies at k * sampleRate / fftSize; bin 0, the constant offset, is left out.
    for (std::size_t k = 1; k < spectrum.size(); ++k)
    {
        const double f = static_cast<double> (k) * sampleRate / fftSize;
        for (std::size_t b = 0; b < octaveCentres.size(); ++b)
        {
            // An octave reaches from its centre divided by the square root of 2 up to its centre
            // times that: 707 to 1414 Hz around 1 kHz. The upper edge is exclusive, so a bin on a
            // shared edge is not counted twice.
            if (f >= octaveCentres[b] / std::sqrt (2.0) && f < octaveCentres[b] * std::sqrt (2.0))
            {
                power[b] += std::norm (spectrum[k]);
                ++bins[b];
            }
        }
    }

    // Mean power per bin: the top octave reaches past Nyquist at 44.1 kHz.
    constexpr std::size_t reference = 3;
    std::array<double, octaveCentres.size()> balance {};
    // The reference octave comes out as 0 dB, and twice its mean power as about +3 dB. The
    // response must be long enough for at least one bin to fall into each octave, because the bin
    // counts are divisors.
    for (std::size_t b = 0; b < octaveCentres.size(); ++b)
        balance[b] = 10.0 * std::log10 ((power[b] / bins[b]) / (power[reference] / bins[reference]));
    return balance;
}

std::vector<double> click()
{
    return { 1.0 };
}

std::vector<double> snareBurst (double sampleRate)
{
    const auto length = static_cast<std::size_t> (0.25 * sampleRate);
    std::vector<double> x (length);
    // A fixed seed gives the same burst on every run, so renders can be compared.
    std::uint32_t state = 0x12345678u;
    for (std::size_t n = 0; n < length; ++n)
    {
        const double t = static_cast<double> (n) / sampleRate;
        state = state * 1664525u + 1013904223u;   // a linear congruential generator: only a test signal
        // The upper 24 bits, 0 to 2^24 - 1, divided by 2^23 and shifted by 1 give -1 to just under
        // 1. The lowest bits of such a generator repeat with short periods and are dropped.
        const double noise = static_cast<double> (state >> 8) / 8388608.0 - 1.0;
        // A linear 1 ms fade-in from zero avoids a step at the first sample. By the end at 250 ms
        // the noise has decayed to about 0.4 % and the tone further still, so the cut is quiet
        // too.
        const double attack = std::min (1.0, t / 0.001);
        x[n] = attack * (0.6 * noise * std::exp (-t / 0.045) + 0.5 * std::sin (2.0 * pi * 190.0 * t) * std::exp (-t / 0.03));
    }
    return x;
}

} // namespace OVN::preview
