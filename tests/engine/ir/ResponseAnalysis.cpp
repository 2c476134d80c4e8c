/*
 * Turns stored responses into double-precision signals and measures their spectra, octave bands,
 * decay times, correlations, envelopes and levels. The frequency-domain helpers share one route:
 * spectrumOf pads and transforms, the caller scales the bins, and signalOf returns to the time
 * domain at the original scale. Choosing an FFT size long enough to keep circular wrap-around out
 * of the result is the caller's job, so bandPassed and autocorrelation each add their own padding.
 * No data is kept here between calls.
 */
#include "ResponseAnalysis.h"

#include "BiquadState.h"
#include "VoicingFilters.h"

#include <fftw3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace kx260::test
{

std::vector<double> widen (const float* samples, int length, double gain)
{
    std::vector<double> x (static_cast<std::size_t> (length));
    for (std::size_t n = 0; n < x.size(); ++n)
        x[n] = static_cast<double> (samples[n]) * gain;
    return x;
}

std::vector<double> playedTail (const OVN::ImpulseResponseSet& set, int damper)
{
    auto tail = widen (set.tailImpulseResponses[static_cast<std::size_t> (damper)],
                       set.tailLengths[static_cast<std::size_t> (damper)], OVN::ir::wetFactor);
    const auto voicing = OVN::designVoicingFilters (set.sampleRate);
    std::array<OVN::BiquadState, 3> states;
    for (double& x : tail)
    {
        // The filters run in series, each taking the previous one's output through x. Their states
        // carry over from sample to sample, so the tail must be processed in time order, and the
        // states array needs at least as many entries as voicing.
        for (std::size_t f = 0; f < voicing.size(); ++f)
            x = states[f].process (voicing[f], x);
        x *= OVN::ir::wetRateGain (set.sampleRate);
    }
    return tail;
}

int nextPowerOfTwo (int n)
{
    // A power of two comes back unchanged and anything else rounds up: 4096 stays 4096, 4097 gives
    // 8192. Zero or a negative n gives 1.
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

std::vector<std::complex<double>> spectrumOf (const std::vector<double>& x, int fftSize)
{
    std::vector<double> padded (static_cast<std::size_t> (fftSize), 0.0);
    // Samples beyond fftSize are dropped rather than folded back, so a caller that needs the whole
    // signal must pass fftSize >= x.size().
    std::copy_n (x.begin(), std::min (x.size(), padded.size()), padded.begin());
    std::vector<std::complex<double>> spectrum (static_cast<std::size_t> (fftSize / 2 + 1));
    // std::complex<double> is laid out as two adjacent doubles, real then imaginary, which is also
    // fftw_complex, so FFTW can write straight into the vector.
    auto* out = reinterpret_cast<fftw_complex*> (spectrum.data());
    // FFTW_ESTIMATE plans without touching the arrays. A measuring plan would overwrite padded,
    // which is already filled.
    const auto plan = fftw_plan_dft_r2c_1d (fftSize, padded.data(), out, FFTW_ESTIMATE);
    fftw_execute (plan);
    fftw_destroy_plan (plan);
    return spectrum;
}

std::vector<double> signalOf (const std::vector<std::complex<double>>& spectrum, int fftSize)
{
    auto copy = spectrum;   // the inverse transform overwrites its input
    std::vector<double> x (static_cast<std::size_t> (fftSize));
    const auto plan = fftw_plan_dft_c2r_1d (fftSize, reinterpret_cast<fftw_complex*> (copy.data()), x.data(),
                                            FFTW_ESTIMATE);
    fftw_execute (plan);
    fftw_destroy_plan (plan);
    // FFTW leaves its transforms unscaled, so forward and back multiplies by fftSize. Dividing
    // here makes signalOf the exact inverse of spectrumOf, up to rounding.
    for (auto& v : x)
        v /= fftSize;
    return x;
}

std::vector<double> bandPassed (const std::vector<double>& x, double low, double high, double sampleRate)
{
    constexpr double pi = 3.14159265358979323846;
    const double skirt = std::pow (2.0, 1.0 / 3.0);
    // Room for the filter's (short, smooth) impulse response on both sides, so that nothing wraps around.
    const int fftSize = nextPowerOfTwo (static_cast<int> (x.size()) + 16384);
    auto spectrum = spectrumOf (x, fftSize);
    for (std::size_t k = 0; k < spectrum.size(); ++k)
    {
        const double f = static_cast<double> (k) * sampleRate / fftSize;
        // The skirts follow cos^2 on a logarithmic frequency scale: 1 at the band edge, 0.5
        // halfway, 0 a third of an octave out. The octave around 1000 Hz passes 707 to 1414 Hz
        // fully and reaches zero near 561 and 1782 Hz.
        double gain = 0.0;
        if (f >= low && f <= high)
            gain = 1.0;
        else if (f > low / skirt && f < low)
            gain = std::pow (std::cos (0.5 * pi * std::log (low / f) / std::log (skirt)), 2.0);
        else if (f > high && f < high * skirt)
            gain = std::pow (std::cos (0.5 * pi * std::log (f / high) / std::log (skirt)), 2.0);
        spectrum[k] *= gain;
    }
    auto y = signalOf (spectrum, fftSize);
    y.resize (x.size());
    return y;
}

std::vector<double> octaveBand (const std::vector<double>& x, double centre, double sampleRate)
{
    return bandPassed (x, centre / std::sqrt (2.0), centre * std::sqrt (2.0), sampleRate);
}

double schroederT60 (const std::vector<double>& x, double sampleRate)
{
    std::vector<double> integral (x.size());
    double sum = 0.0;
    // Summing backwards makes integral[n] the energy from n to the end in one pass. The decrement
    // inside the condition lets the unsigned index reach 0 and then stop.
    for (std::size_t n = x.size(); n-- > 0;)
    {
        sum += x[n] * x[n];
        integral[n] = sum;
    }

    // Least-squares line through (t, dB) over the samples from -5 dB to -35 dB.
    double count = 0.0, sumT = 0.0, sumL = 0.0, sumTT = 0.0, sumTL = 0.0;
    for (std::size_t i = 0; i < integral.size(); ++i)
    {
        // The integral never rises with i, so the level starts at 0 dB and only falls. That is why
        // the first sample below -35 dB can end the loop.
        const double level = decibels (integral[i] / integral[0]);
        if (level > -5.0)
            continue;
        if (level < -35.0)
            break;
        const double t = static_cast<double> (i) / sampleRate;
        count += 1.0;
        sumT += t;
        sumL += level;
        sumTT += t * t;
        sumTL += t * level;
    }
    // The slope is in dB per second and negative for a decay: a fall of 30 dB in one second gives
    // -30, hence a T60 of 2 s. The fit needs at least two samples inside the range.
    const double slope = (count * sumTL - sumT * sumL) / (count * sumTT - sumT * sumT);
    return -60.0 / slope;
}

std::vector<double> autocorrelation (const std::vector<double>& x, int numLags)
{
    // The extra numLags samples keep wrapped products out of the lags returned: 1000 samples and
    // 100 lags need 1100, so 2048 is used.
    const int fftSize = nextPowerOfTwo (static_cast<int> (x.size()) + numLags);
    auto spectrum = spectrumOf (x, fftSize);
    for (auto& c : spectrum)
        c = std::norm (c);
    auto r = signalOf (spectrum, fftSize);
    r.resize (static_cast<std::size_t> (numLags));
    return r;
}

double peakCrossCorrelation (const std::vector<double>& x, const std::vector<double>& y, int maxLag)
{
    // Mean square times length is the energy, and one x.size() stands for both lengths, so x and y
    // are expected to be equally long.
    const double norm = std::sqrt (meanSquare (x, 0, x.size()) * meanSquare (y, 0, y.size())) * x.size();
    double peak = 0.0;
    for (int lag = -maxLag; lag <= maxLag; ++lag)
    {
        double sum = 0.0;
        // For a negative lag the sum starts at -lag so that n + lag stays at or above 0: lag -3
        // first pairs x[3] with y[0].
        for (int n = std::max (0, -lag); n < static_cast<int> (x.size()) && n + lag < static_cast<int> (y.size()); ++n)
            sum += x[static_cast<std::size_t> (n)] * y[static_cast<std::size_t> (n + lag)];
        peak = std::max (peak, std::abs (sum) / norm);
    }
    return peak;
}

std::vector<double> movingAverage (const std::vector<double>& x, int width)
{
    // prefix[k] is the sum of the first k samples, so any window's sum is one subtraction and the
    // cost does not grow with width.
    std::vector<double> prefix (x.size() + 1, 0.0);
    std::partial_sum (x.begin(), x.end(), prefix.begin() + 1);
    std::vector<double> y (x.size());
    const auto half = static_cast<std::ptrdiff_t> (width / 2);
    const auto size = static_cast<std::ptrdiff_t> (x.size());
    for (std::ptrdiff_t n = 0; n < size; ++n)
    {
        // The window is cut at both ends of the signal and the sum divided by the samples really
        // covered, so the edges are not pulled towards zero.
        const auto begin = std::max<std::ptrdiff_t> (0, n - half);
        const auto end = std::min (size, n + half + 1);
        y[static_cast<std::size_t> (n)] = (prefix[static_cast<std::size_t> (end)] - prefix[static_cast<std::size_t> (begin)])
                                          / static_cast<double> (end - begin);
    }
    return y;
}

double meanSquare (const std::vector<double>& x, std::size_t begin, std::size_t end)
{
    // The range is half-open and must not be empty, since begin == end would divide zero by zero.
    double sum = 0.0;
    for (std::size_t n = begin; n < end; ++n)
        sum += x[n] * x[n];
    return sum / static_cast<double> (end - begin);
}

double decibels (double powerRatio)
{
    // The factor is 10 because the argument is a ratio of powers, not amplitudes: 2 gives about
    // 3.01 dB. A ratio of 0 gives minus infinity.
    return 10.0 * std::log10 (powerRatio);
}

} // namespace kx260::test
