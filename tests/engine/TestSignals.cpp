/*
 * Builds test signals and measures them over a chosen window, so that an engine test can feed in a
 * known tone or noise and read levels back from the output. The functions share no state: noise
 * comes from a generator seeded on each call, so equal arguments give equal samples.
 */
#include "TestSignals.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace kx260::test
{

std::vector<float> sine (double frequency, double sampleRate, std::int64_t length, double amplitude)
{
    std::vector<float> s (static_cast<std::size_t> (length));

    for (std::int64_t i = 0; i < length; ++i)
        s[static_cast<std::size_t> (i)] = static_cast<float> (amplitude * std::sin (2.0 * M_PI * frequency * static_cast<double> (i) / sampleRate));

    return s;
}

std::vector<float> whiteNoise (std::int64_t length, unsigned seed, double amplitude)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (static_cast<float> (-amplitude), static_cast<float> (amplitude));
    std::vector<float> s (static_cast<std::size_t> (length));

    for (auto& x : s)
        x = distribution (generator);

    return s;
}

// Correlates the window with a cosine and a sine and takes the length of the pair, so the phase of
// the component does not matter. The factor 2 / length makes a sine of amplitude 0.5 read 0.5 when
// the window holds whole periods; otherwise leakage shifts the result. The length must be above
// zero.
double amplitudeAt (const std::vector<float>& signal, double frequency, double sampleRate, std::int64_t start,
                    std::int64_t length)
{
    double re = 0.0;
    double im = 0.0;

    for (std::int64_t i = 0; i < length; ++i)
    {
        const double phase = 2.0 * M_PI * frequency * static_cast<double> (i) / sampleRate;
        const double x = signal[static_cast<std::size_t> (start + i)];
        re += x * std::cos (phase);
        im += x * std::sin (phase);
    }

    return 2.0 * std::hypot (re, im) / static_cast<double> (length);
}

// The end is exclusive, and an empty range gives 0.
double peakMagnitude (const std::vector<float>& signal, std::int64_t start, std::int64_t end)
{
    double peak = 0.0;

    for (std::int64_t i = start; i < end; ++i)
        peak = std::max (peak, static_cast<double> (std::abs (signal[static_cast<std::size_t> (i)])));

    return peak;
}

} // namespace kx260::test
