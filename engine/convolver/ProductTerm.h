#pragma once

#include <cstddef>

namespace fftconvolver
{

/** One product of two spectra in split form, a (ar, ai) times b (br, bi), bin by bin. Plain pointers, so that the
    kernels of every instruction set take it without the spectra's types. */
struct ProductTerm
{
    const float* ar;
    const float* ai;
    const float* br;
    const float* bi;
};

/** The signature of the product kernels: for every bin i below binCount, in the order of the terms,
        rr[i] += ar[i] br[i] - ai[i] bi[i]
        ri[i] += ar[i] bi[i] + ai[i] br[i]
    each product, difference and sum rounded to single precision as written. */
using ProductKernel = void (*) (float* rr, float* ri, const ProductTerm* terms, std::size_t termCount,
                                std::size_t binCount) noexcept;

/** The same for two results at once, rr[c] and ri[c] summing terms[c][0 ... termCount): the bits of one
    ProductKernel call per result. terms[0][k] and terms[1][k] have the same ar and ai, which are read once. */
using PairedProductKernel = void (*) (float* const* rr, float* const* ri, const ProductTerm* const* terms,
                                      std::size_t termCount, std::size_t binCount) noexcept;

} // namespace fftconvolver
