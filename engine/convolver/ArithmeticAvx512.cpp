// Compiled with -mavx512f and called only where the processor has AVX-512F (see Arithmetic.cpp).

#include "ProductKernel.h"

namespace fftconvolver
{
using Float16 = float __attribute__ ((vector_size (16 * sizeof (float))));

void accumulateProductsAvx512 (float* rr, float* ri, const ProductTerm* terms, std::size_t termCount,
                               std::size_t binCount) noexcept
{
    accumulateProducts<Float16, 1> (&rr, &ri, &terms, termCount, binCount);
}

void accumulatePairedProductsAvx512 (float* const* rr, float* const* ri, const ProductTerm* const* terms,
                                     std::size_t termCount, std::size_t binCount) noexcept
{
    accumulateProducts<Float16, 2> (rr, ri, terms, termCount, binCount);
}
} // namespace fftconvolver
