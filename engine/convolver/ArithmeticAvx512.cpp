// Compiled with -mavx512f and called only where the processor has AVX-512F (see Arithmetic.cpp).

#include "ProductKernel.h"

namespace fftconvolver
{
void accumulateProductsAvx512 (float* rr, float* ri, const ProductTerm* terms, std::size_t termCount,
                               std::size_t binCount) noexcept
{
    using Float16 = float __attribute__ ((vector_size (16 * sizeof (float))));
    accumulateProducts<Float16> (rr, ri, terms, termCount, binCount);
}
} // namespace fftconvolver
