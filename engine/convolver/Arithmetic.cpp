#include "Arithmetic.h"

#include <cstring>

namespace fftconvolver
{
namespace
{
/** Four floats in one vector register (SSE on x86-64, NEON on ARM): the product loop below is written on this type so
    that it runs four bins at a time whatever the optimiser decides, and computes exactly the scalar formula. */
using Float4 = float __attribute__ ((vector_size (4 * sizeof (float))));

Float4 load (const float* source) noexcept
{
    Float4 v;
    std::memcpy (&v, source, sizeof (v));
    return v;
}

void store (float* destination, Float4 v) noexcept { std::memcpy (destination, &v, sizeof (v)); }
} // namespace

void sum (float* result, const float* a, const float* b, std::uint64_t count) noexcept
{
    for (std::uint64_t i = 0; i < count; ++i)
        result[i] = a[i] + b[i];
}

void complexMultiplyAccumulate (SplitSpectrum& result, const SplitSpectrum& a, const SplitSpectrum& b) noexcept
{
    float* const rr = result.real.data();
    float* const ri = result.imag.data();
    const float* const ar = a.real.data();
    const float* const ai = a.imag.data();
    const float* const br = b.real.data();
    const float* const bi = b.imag.data();

    const std::uint64_t count = result.size;
    const std::uint64_t groupEnd = count - count % 4;
    std::uint64_t i = 0;

    for (; i < groupEnd; i += 4)
    {
        const auto xr = load (ar + i);
        const auto xi = load (ai + i);
        const auto yr = load (br + i);
        const auto yi = load (bi + i);
        store (rr + i, load (rr + i) + (xr * yr - xi * yi));
        store (ri + i, load (ri + i) + (xr * yi + xi * yr));
    }

    for (; i < count; ++i)
    {
        rr[i] += ar[i] * br[i] - ai[i] * bi[i];
        ri[i] += ar[i] * bi[i] + ai[i] * br[i];
    }
}

} // namespace fftconvolver
