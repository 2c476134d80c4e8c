// Compiled with -mavx2 and called only where the processor has AVX2 (see Arithmetic.cpp).

#include "ProductKernel.h"

namespace fftconvolver
{
using Float8 = float __attribute__ ((vector_size (8 * sizeof (float))));

void accumulateProductsAvx2 (float* rr, float* ri, const ProductTerm* terms, std::size_t termCount,
                             std::size_t binCount) noexcept
{
    accumulateProducts<Float8, 1> (&rr, &ri, &terms, termCount, binCount);
}

void accumulatePairedProductsAvx2 (float* const* rr, float* const* ri, const ProductTerm* const* terms,
                                   std::size_t termCount, std::size_t binCount) noexcept
{
    accumulateProducts<Float8, 2> (rr, ri, terms, termCount, binCount);
}
} // namespace fftconvolver
