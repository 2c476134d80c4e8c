#pragma once

// The body of the product kernels, included by one source file per instruction set, each of which instantiates it
// with its own vector type. Everything here has internal linkage and uses no inline function of a library header,
// so that no code compiled for a wider instruction set can stand in for the baseline's at link time.

#include "ProductTerm.h"

namespace fftconvolver
{
namespace
{
constexpr std::size_t prefetchDistance = 4;
constexpr std::size_t cacheLineFloats = 64 / sizeof (float);

template <typename Vector>
inline Vector loadVector (const float* source) noexcept
{
    Vector v;
    __builtin_memcpy (&v, source, sizeof (v));
    return v;
}

template <typename Vector>
inline void storeVector (float* destination, Vector v) noexcept
{
    __builtin_memcpy (destination, &v, sizeof (v));
}

/** Sums the products of all terms into groups vectors of bins from bin i on, for each of channels results at once,
    keeping the running sums in registers across the terms: each result is read and written once per bin, not once
    per term. The channels' terms share their first factor (terms[c][k].ar and .ai), which is read once for all. */
template <typename Vector, int groups, int channels>
inline void accumulateGroups (float* const* rr, float* const* ri, const ProductTerm* const* terms,
                              std::size_t termCount, std::size_t i) noexcept
{
    constexpr std::size_t width = sizeof (Vector) / sizeof (float);
    Vector real[channels][groups];
    Vector imag[channels][groups];

    for (int c = 0; c < channels; ++c)
        for (int g = 0; g < groups; ++g)
        {
            real[c][g] = loadVector<Vector> (rr[c] + i + g * width);
            imag[c][g] = loadVector<Vector> (ri[c] + i + g * width);
        }

    for (std::size_t k = 0; k < termCount; ++k)
    {
        const auto& t = terms[0][k];

        // The terms' spectra lie apart, too far for the hardware to foresee: ask for the bins of a term a few ahead,
        // which then arrive while these are summed (a fifth less time on the head stages' products).
        if (k + prefetchDistance < termCount)
        {
            for (std::size_t o = i; o < i + groups * width; o += cacheLineFloats)
            {
                __builtin_prefetch (terms[0][k + prefetchDistance].ar + o);
                __builtin_prefetch (terms[0][k + prefetchDistance].ai + o);

                for (int c = 0; c < channels; ++c)
                {
                    __builtin_prefetch (terms[c][k + prefetchDistance].br + o);
                    __builtin_prefetch (terms[c][k + prefetchDistance].bi + o);
                }
            }
        }

        for (int g = 0; g < groups; ++g)
        {
            const auto o = i + g * width;
            const auto xr = loadVector<Vector> (t.ar + o);
            const auto xi = loadVector<Vector> (t.ai + o);

            for (int c = 0; c < channels; ++c)
            {
                const auto yr = loadVector<Vector> (terms[c][k].br + o);
                const auto yi = loadVector<Vector> (terms[c][k].bi + o);
                real[c][g] = real[c][g] + (xr * yr - xi * yi);
                imag[c][g] = imag[c][g] + (xr * yi + xi * yr);
            }
        }
    }

    for (int c = 0; c < channels; ++c)
        for (int g = 0; g < groups; ++g)
        {
            storeVector (rr[c] + i + g * width, real[c][g]);
            storeVector (ri[c] + i + g * width, imag[c][g]);
        }
}

/** The kernel, for channels results whose terms share their first factor: each bin of each result sees the
    arithmetic of the scalar formula in the order of the terms, so that every vector width and either number of
    channels gives the same bits. */
template <typename Vector, int channels>
inline void accumulateProducts (float* const* rr, float* const* ri, const ProductTerm* const* terms,
                                std::size_t termCount, std::size_t binCount) noexcept
{
    constexpr std::size_t width = sizeof (Vector) / sizeof (float);
    std::size_t i = 0;

    // Two vectors of bins at a time: four independent chains of sums per result hide the latency of the additions.
    for (; i + 2 * width <= binCount; i += 2 * width)
        accumulateGroups<Vector, 2, channels> (rr, ri, terms, termCount, i);

    for (; i + width <= binCount; i += width)
        accumulateGroups<Vector, 1, channels> (rr, ri, terms, termCount, i);

    for (; i < binCount; ++i)
    {
        for (int c = 0; c < channels; ++c)
        {
            float real = rr[c][i];
            float imag = ri[c][i];

            for (std::size_t k = 0; k < termCount; ++k)
            {
                const auto& t = terms[c][k];
                real = real + (t.ar[i] * t.br[i] - t.ai[i] * t.bi[i]);
                imag = imag + (t.ar[i] * t.bi[i] + t.ai[i] * t.br[i]);
            }

            rr[c][i] = real;
            ri[c][i] = imag;
        }
    }
}

} // namespace
} // namespace fftconvolver
