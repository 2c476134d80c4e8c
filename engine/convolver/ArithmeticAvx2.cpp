// Compiled with -mavx2 and called only where the processor has AVX2 (see Arithmetic.cpp).

#include "ProductKernel.h"

namespace fftconvolver
{
void accumulateProductsAvx2 (float* rr, float* ri, const ProductTerm* terms, std::size_t termCount,
                             std::size_t binCount) noexcept
{
    using Float8 = float __attribute__ ((vector_size (8 * sizeof (float))));
    accumulateProducts<Float8> (rr, ri, terms, termCount, binCount);
}
} // namespace fftconvolver
