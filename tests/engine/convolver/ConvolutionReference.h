#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace kx260::test
{

/** Uniform noise in [-1, 1), reproducible from its seed. */
inline std::vector<float> noise (std::uint64_t length, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-1.0f, 1.0f);
    std::vector<float> samples (length);

    for (auto& s : samples)
        s = distribution (generator);

    return samples;
}

/** Noise under an exponential decay of 60 dB over the whole length: the shape of a reverberation tail. */
inline std::vector<float> decayingNoise (std::uint64_t length, unsigned seed)
{
    auto samples = noise (length, seed);
    const double decayPerSample = std::log (1000.0) / static_cast<double> (std::max<std::uint64_t> (length, 1));

    for (std::uint64_t i = 0; i < length; ++i)
        samples[i] *= static_cast<float> (std::exp (-decayPerSample * static_cast<double> (i)));

    return samples;
}

/** One sample of the direct convolution of input with ir, in double precision. */
inline double directConvolution (const std::vector<float>& input, const std::vector<float>& ir, std::uint64_t n)
{
    double sum = 0.0;
    const auto last = std::min<std::uint64_t> (n + 1, ir.size());

    for (std::uint64_t k = 0; k < last; ++k)
        sum += static_cast<double> (ir[k]) * static_cast<double> (input[n - k]);

    return sum;
}

/** Call lengths that add up to total: all equal to callLength, or, for callLength 0, a random mix from 1 to
    maxRandomLength. */
inline std::vector<std::uint64_t> callLengths (std::uint64_t total, std::uint64_t callLength,
                                               std::uint64_t maxRandomLength = 700, unsigned seed = 11)
{
    std::mt19937 generator (seed);
    std::uniform_int_distribution<std::uint64_t> distribution (1, maxRandomLength);
    std::vector<std::uint64_t> lengths;

    for (std::uint64_t done = 0; done < total;)
    {
        const auto n = std::min (total - done, callLength > 0 ? callLength : distribution (generator));
        lengths.push_back (n);
        done += n;
    }

    return lengths;
}

/** Runs convolver.process over input in calls of the given lengths and returns the output. */
template <typename Convolver>
std::vector<float> render (Convolver& convolver, const std::vector<float>& input, const std::vector<std::uint64_t>& calls)
{
    std::vector<float> output (input.size());
    std::uint64_t position = 0;

    for (auto n : calls)
    {
        convolver.process (input.data() + position, output.data() + position, n);
        position += n;
    }

    return output;
}

/** The largest deviation of output from the direct convolution at the given sample indices, relative to the peak
    of the direct convolution over those indices. */
inline double relativeError (const std::vector<float>& output, const std::vector<float>& input,
                             const std::vector<float>& ir, const std::vector<std::uint64_t>& indices)
{
    double peak = 0.0;
    double error = 0.0;

    for (auto n : indices)
    {
        const auto expected = directConvolution (input, ir, n);
        peak = std::max (peak, std::abs (expected));
        error = std::max (error, std::abs (expected - static_cast<double> (output[n])));
    }

    return peak > 0.0 ? error / peak : error;
}

/** The indices first ... end - 1. */
inline std::vector<std::uint64_t> indicesBetween (std::uint64_t first, std::uint64_t end)
{
    std::vector<std::uint64_t> indices;

    for (auto i = first; i < end; ++i)
        indices.push_back (i);

    return indices;
}

} // namespace kx260::test
