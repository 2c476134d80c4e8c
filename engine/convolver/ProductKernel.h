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

/** Sums the products of all terms into groups vectors of bins from bin i on, keeping the running sums in registers
    across the terms: the result is read and written once per bin, not once per term. */
template <typename Vector, int groups>
inline void accumulateGroups (float* rr, float* ri, const ProductTerm* terms, std::size_t termCount,
                              std::size_t i) noexcept
{
    constexpr std::size_t width = sizeof (Vector) / sizeof (float);
    Vector real[groups];
    Vector imag[groups];

    for (int g = 0; g < groups; ++g)
    {
        real[g] = loadVector<Vector> (rr + i + g * width);
        imag[g] = loadVector<Vector> (ri + i + g * width);
    }

    for (std::size_t k = 0; k < termCount; ++k)
    {
        const auto& t = terms[k];

        // The terms' spectra lie apart, too far for the hardware to foresee: ask for the bins of a term a few ahead,
        // which then arrive while these are summed (a fifth less time on the head stages' products).
        if (k + prefetchDistance < termCount)
        {
            const auto& ahead = terms[k + prefetchDistance];

            for (std::size_t o = i; o < i + groups * width; o += cacheLineFloats)
            {
                __builtin_prefetch (ahead.ar + o);
                __builtin_prefetch (ahead.ai + o);
                __builtin_prefetch (ahead.br + o);
                __builtin_prefetch (ahead.bi + o);
            }
        }

        for (int g = 0; g < groups; ++g)
        {
            const auto o = i + g * width;
            const auto xr = loadVector<Vector> (t.ar + o);
            const auto xi = loadVector<Vector> (t.ai + o);
            const auto yr = loadVector<Vector> (t.br + o);
            const auto yi = loadVector<Vector> (t.bi + o);
            real[g] = real[g] + (xr * yr - xi * yi);
            imag[g] = imag[g] + (xr * yi + xi * yr);
        }
    }

    for (int g = 0; g < groups; ++g)
    {
        storeVector (rr + i + g * width, real[g]);
        storeVector (ri + i + g * width, imag[g]);
    }
}

/** The kernel: each bin sees the arithmetic of the scalar formula in the order of the terms, so that every vector
    width gives the same bits. */
template <typename Vector>
inline void accumulateProducts (float* rr, float* ri, const ProductTerm* terms, std::size_t termCount,
                                std::size_t binCount) noexcept
{
    constexpr std::size_t width = sizeof (Vector) / sizeof (float);
    std::size_t i = 0;

    // Two vectors of bins at a time: four independent chains of sums hide the latency of the additions.
    for (; i + 2 * width <= binCount; i += 2 * width)
        accumulateGroups<Vector, 2> (rr, ri, terms, termCount, i);

    for (; i + width <= binCount; i += width)
        accumulateGroups<Vector, 1> (rr, ri, terms, termCount, i);

    for (; i < binCount; ++i)
    {
        float real = rr[i];
        float imag = ri[i];

        for (std::size_t k = 0; k < termCount; ++k)
        {
            const auto& t = terms[k];
            real = real + (t.ar[i] * t.br[i] - t.ai[i] * t.bi[i]);
            imag = imag + (t.ar[i] * t.bi[i] + t.ai[i] * t.br[i]);
        }

        rr[i] = real;
        ri[i] = imag;
    }
}
} // namespace
} // namespace fftconvolver
