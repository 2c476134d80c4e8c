#include "ImpulseResponseResampler.h"

#include "ResponseSetChoice.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

// The design and filter expressions keep the order of operations of their equations term for term, and every sum
// runs over its terms in one fixed order: the converted responses are compared bit for bit with a direct
// evaluation of those equations.

namespace OVN
{
namespace
{
constexpr double pi = 3.141592653589793;
constexpr double twoPi = 6.283185307179586;

// acosh (r) and 2 / r for the side-lobe ratio r = 10^(72 / 20) = 3981.0717055349733.
constexpr double acoshOfSideLobeRatio = 8.982453499564576;
constexpr double twoOverSideLobeRatio = 0.0005023772863019159;

// 0.95 pi: the cutoff of a stage with factor F is this over F.
constexpr double cutoffTimesFactor = 2.9845130209103035;

constexpr int tapsPerFactor = 32;

double sinc (double a) noexcept { return std::abs (a) <= 2.220446049250313e-16 ? 1.0 : std::sin (a) / a; }

/** Dolph-Chebyshev window of order M = 32 F (M + 1 points, centre V = M / 2), 1 at the centre:

        W(n) = (1 + c sum_k T_k cos (2 pi k (n - V) / (M + 1))) / (1 + c sum_k T_k),     k = 1 ... V,

    with T_k the Chebyshev polynomial of degree M at x0 cos (pi k / (M + 1)), x0 = cosh (acosh (r) / M) and c = 2 / r. */
std::vector<double> dolphChebyshevWindow (int factor)
{
    const int order = tapsPerFactor * factor;
    const int size = order + 1;
    const int centre = order / 2;
    const double x0 = std::cosh (acoshOfSideLobeRatio / order);

    std::vector<double> chebyshev (static_cast<std::size_t> (centre) + 1);
    double chebyshevSum = 0.0;

    for (int k = 1; k <= centre; ++k)
    {
        const double z = x0 * std::cos (pi * k / size);
        const double t = std::abs (z) <= 1.0 ? std::cos (order * std::acos (z))
                                             : std::cosh (order * std::log (z + std::sqrt (z * z - 1.0)));
        chebyshev[static_cast<std::size_t> (k)] = t;
        chebyshevSum += t;
    }

    std::vector<double> window (static_cast<std::size_t> (size));

    for (int n = 0; n < size; ++n)
    {
        double sum = 0.0;

        for (int k = 1; k <= centre; ++k)
            sum += chebyshev[static_cast<std::size_t> (k)] * std::cos (twoPi * k * (n - centre) / size);

        window[static_cast<std::size_t> (n)] = (1.0 + twoOverSideLobeRatio * sum) / (1.0 + twoOverSideLobeRatio * chebyshevSum);
    }

    return window;
}

double cutoff (int factor) noexcept { return factor == 1 ? pi : cutoffTimesFactor / factor; }

#if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__)
 #define KX260_WITH_AVX2_CLONE __attribute__ ((target_clones ("avx2", "default")))
#else
 #define KX260_WITH_AVX2_CLONE
#endif

/** sums[j] = taps[0] base[offsets[0] + j] + taps[1] base[offsets[1] + j] + ..., for j < count, each sum formed
    from 0 in tap order. Sixteen outputs are summed side by side in vector registers, one tap at a time: every sum
    keeps its order, and the additions of the sixteen run in parallel. Without fused multiply-adds, the AVX2 clone
    gives the same results as the plain one. */
KX260_WITH_AVX2_CLONE
void sumTaps (const double* taps, const std::ptrdiff_t* offsets, int tapCount, const double* base,
              std::int64_t count, double* sums) noexcept
{
    std::int64_t j = 0;

#if defined(__GNUC__)
    typedef double Vector __attribute__ ((vector_size (32)));
    constexpr std::int64_t lanes = 4;
    constexpr std::int64_t group = 4 * lanes;

    for (; j + group <= count; j += group)
    {
        Vector a0 {}, a1 {}, a2 {}, a3 {};

        for (int t = 0; t < tapCount; ++t)
        {
            const Vector tap = Vector {} + taps[t];
            const double* samples = base + offsets[t] + j;
            Vector s0, s1, s2, s3;
            std::memcpy (&s0, samples, sizeof (s0));
            std::memcpy (&s1, samples + lanes, sizeof (s1));
            std::memcpy (&s2, samples + 2 * lanes, sizeof (s2));
            std::memcpy (&s3, samples + 3 * lanes, sizeof (s3));
            a0 += tap * s0;
            a1 += tap * s1;
            a2 += tap * s2;
            a3 += tap * s3;
        }

        std::memcpy (sums + j, &a0, sizeof (a0));
        std::memcpy (sums + j + lanes, &a1, sizeof (a1));
        std::memcpy (sums + j + 2 * lanes, &a2, sizeof (a2));
        std::memcpy (sums + j + 3 * lanes, &a3, sizeof (a3));
    }
#endif

    for (; j < count; ++j)
    {
        double acc = 0.0;

        for (int t = 0; t < tapCount; ++t)
            acc += taps[t] * base[offsets[t] + j];

        sums[j] = acc;
    }
}
} // namespace

void ImpulseResponseResampler::design (int downFactor, int upFactor)
{
    assert (downFactor >= 1 && downFactor <= maximumConversionFactor);
    assert (upFactor >= 1 && upFactor <= maximumConversionFactor);

    if (downFactor == down && upFactor == up)
        return;

    down = downFactor;
    up = upFactor;

    // Phase p, tap t holds the windowed sinc at n = p + t U of the upsampled rate; n beyond 32 U is outside the
    // filter, which leaves the last tap of every phase but phase 0 at 0.
    {
        const double omega = cutoff (up);
        const int lastTap = tapsPerFactor * up;
        const auto window = dolphChebyshevWindow (up);
        interpolationTable.assign (static_cast<std::size_t> (up) * tapsPerPhase, 0.0);

        for (int p = 0; p < up; ++p)
        {
            for (int t = 0; t < tapsPerPhase; ++t)
            {
                const int n = p + t * up;

                if (n <= lastTap)
                    interpolationTable[static_cast<std::size_t> (p * tapsPerPhase + t)]
                        = sinc ((n - 16 * up) * omega) * (up * omega / pi) * window[static_cast<std::size_t> (n)];
            }
        }
    }

    {
        const double omega = cutoff (down);
        const int taps = tapsPerFactor * down + 1;
        const auto window = dolphChebyshevWindow (down);
        decimationTable.resize (static_cast<std::size_t> (taps));

        for (int n = 0; n < taps; ++n)
            decimationTable[static_cast<std::size_t> (n)]
                = sinc ((n - 16 * down) * omega) * (omega / pi) * window[static_cast<std::size_t> (n)];
    }
}

const double* ImpulseResponseResampler::interpolationTaps (int phase) const noexcept
{
    assert (phase >= 0 && phase < up);
    return interpolationTable.data() + static_cast<std::size_t> (phase) * tapsPerPhase;
}

std::int64_t ImpulseResponseResampler::convertedLength (std::int64_t length, int downFactor, int upFactor) noexcept
{
    return upFactor * length / downFactor;
}

void ImpulseResponseResampler::convert (const float* input, std::int64_t length, float* output)
{
    assert (down >= 1 && up >= 1);
    const std::int64_t outputLength = convertedLength (length, down, up);

    if (outputLength == 0)
        return;

    paddedInput.assign (static_cast<std::size_t> (length) + tapsPerPhase - 1, 0.0);
    std::copy (input, input + length, paddedInput.begin() + (tapsPerPhase - 1));
    inputLength = length;

    if (down == 1)
        upsampleRange (0, length, output);
    else
        decimate (outputLength, output);
}

void ImpulseResponseResampler::upsampleRange (std::int64_t firstInput, std::int64_t endInput, float* destination)
{
    // u[i U + p] = sum over t of table[p][t] x[i - t].
    const double* x = paddedInput.data() + (tapsPerPhase - 1);

    if (up == 1)
    {
        for (std::int64_t i = firstInput; i < endInput; ++i)
            destination[i - firstInput] = static_cast<float> (x[i]);

        return;
    }

    constexpr std::int64_t chunk = 256;
    double sums[chunk];
    std::ptrdiff_t offsets[tapsPerPhase];

    for (int t = 0; t < tapsPerPhase; ++t)
        offsets[t] = -t;

    for (std::int64_t start = firstInput; start < endInput; start += chunk)
    {
        const std::int64_t count = std::min (chunk, endInput - start);
        float* out = destination + (start - firstInput) * up;

        for (int p = 0; p < up; ++p)
        {
            sumTaps (interpolationTaps (p), offsets, tapsPerPhase, x + start, count, sums);

            for (std::int64_t q = 0; q < count; ++q)
                out[q * up + p] = static_cast<float> (sums[q]);
        }
    }
}

void ImpulseResponseResampler::upsample (std::int64_t first, std::int64_t count, float* destination)
{
    // destination[j] = u[first + j], 0 outside the upsampled signal.
    const std::int64_t total = up * inputLength;
    const std::int64_t begin = std::clamp<std::int64_t> (first, 0, total);
    const std::int64_t end = std::clamp<std::int64_t> (first + count, begin, total);

    std::fill (destination, destination + (begin - first), 0.0f);
    std::fill (destination + (end - first), destination + count, 0.0f);

    std::int64_t k = begin;
    upsampledGroup.resize (static_cast<std::size_t> (up));

    if (k < end && k % up != 0)
    {
        const std::int64_t i = k / up;
        upsampleRange (i, i + 1, upsampledGroup.data());
        const std::int64_t groupEnd = std::min (end, (i + 1) * up);
        std::copy (upsampledGroup.data() + (k - i * up), upsampledGroup.data() + (groupEnd - i * up),
                   destination + (k - first));
        k = groupEnd;
    }

    if (const std::int64_t wholeEnd = end / up; k < end && wholeEnd > k / up)
    {
        upsampleRange (k / up, wholeEnd, destination + (k - first));
        k = wholeEnd * up;
    }

    if (k < end)
    {
        const std::int64_t i = k / up;
        upsampleRange (i, i + 1, upsampledGroup.data());
        std::copy (upsampledGroup.data(), upsampledGroup.data() + (end - k), destination + (k - first));
    }
}

void ImpulseResponseResampler::decimate (std::int64_t outputCount, float* output)
{
    // Output m = table[0] u[m D - L] + sum over t = 1 ... L - 1 of table[t] u[m D - t], L = 32 D + 1, with u = 0
    // before its start: tap 0 weighs the oldest sample of the decimator's line, the other taps the newest ones
    // backward. A chunk of outputs from m0 on reads the window W[j] = u[m0 D - L + j], tap t of output m at
    // W[(m - m0) D + o(t)] with o(0) = 0 and o(t) = L - t. The window is split into its D phases, so that each tap
    // runs over consecutive memory for consecutive outputs; successive windows overlap by 32 D samples.
    const std::int64_t d = down;
    const std::int64_t taps = tapsPerFactor * d + 1;
    const std::int64_t overlap = tapsPerFactor * d;
    const std::int64_t chunk = std::clamp<std::int64_t> (65536 / d, 32, 2048);
    const std::int64_t phaseLength = chunk + tapsPerFactor;

    upsampledWindow.resize (static_cast<std::size_t> (phaseLength * d));
    phases.resize (static_cast<std::size_t> (phaseLength * d));
    accumulators.resize (static_cast<std::size_t> (chunk));
    decimationOffsets.resize (static_cast<std::size_t> (taps));

    for (std::int64_t t = 0; t < taps; ++t)
    {
        const std::int64_t offset = t == 0 ? 0 : taps - t;
        decimationOffsets[static_cast<std::size_t> (t)] = static_cast<std::ptrdiff_t> ((offset % d) * phaseLength + offset / d);
    }

    for (std::int64_t m0 = 0; m0 < outputCount; m0 += chunk)
    {
        const std::int64_t count = std::min (chunk, outputCount - m0);
        const std::int64_t windowLength = (count + tapsPerFactor) * d;
        const std::int64_t windowStart = m0 * d - taps;

        if (m0 == 0)
        {
            upsample (windowStart, windowLength, upsampledWindow.data());
        }
        else
        {
            std::memmove (upsampledWindow.data(), upsampledWindow.data() + chunk * d,
                          static_cast<std::size_t> (overlap) * sizeof (float));
            upsample (windowStart + overlap, windowLength - overlap, upsampledWindow.data() + overlap);
        }

        const std::int64_t phaseCount = count + tapsPerFactor;

        for (std::int64_t r = 0; r < d; ++r)
            for (std::int64_t j = 0; j < phaseCount; ++j)
                phases[static_cast<std::size_t> (r * phaseLength + j)] = upsampledWindow[static_cast<std::size_t> (j * d + r)];

        sumTaps (decimationTable.data(), decimationOffsets.data(), static_cast<int> (taps), phases.data(), count,
                 accumulators.data());

        for (std::int64_t j = 0; j < count; ++j)
            output[m0 + j] = static_cast<float> (accumulators[static_cast<std::size_t> (j)]);
    }
}

} // namespace OVN
