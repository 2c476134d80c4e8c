#pragma once

#include "ProductTerm.h"
#include "SplitSpectrum.h"

#include <cstddef>
#include <cstdint>

namespace fftconvolver
{

/** The inner loops of the convolvers. They allocate nothing and may run on the audio thread. */

/** result[i] = a[i] + b[i] for i < count. result may be a or b. */
void sum (float* result, const float* a, const float* b, std::uint64_t count) noexcept;

/** result += a * b, bin by bin, for the result.size bins:
        result.real[i] += a.real[i] b.real[i] - a.imag[i] b.imag[i]
        result.imag[i] += a.real[i] b.imag[i] + a.imag[i] b.real[i]
    The three spectra have result.size bins at least and do not overlap. */
void complexMultiplyAccumulate (SplitSpectrum& result, const SplitSpectrum& a, const SplitSpectrum& b) noexcept;

/** result += the products of the terms, in their order: the same bits as one complexMultiplyAccumulate per term,
    at a fraction of the memory traffic. The terms' spectra have result.size bins at least and do not overlap it. */
void complexMultiplyAccumulate (SplitSpectrum& result, const ProductTerm* terms, std::size_t termCount) noexcept;

/** The same for two results of as many bins whose terms share their first spectrum (terms0[k].ar == terms1[k].ar,
    terms0[k].ai == terms1[k].ai), such as two channels' inputs with one response: the bits of one call per result,
    reading the shared spectra once. */
void complexMultiplyAccumulate (SplitSpectrum& result0, SplitSpectrum& result1, const ProductTerm* terms0,
                                const ProductTerm* terms1, std::size_t termCount) noexcept;

/** The vector widths of the products. Every path gives the same bits; the widest that the processor supports is
    chosen when the first product runs. */
enum class ProductPath
{
    fourWide, // SSE on x86-64, NEON on ARM
    avx2,     // eight bins at a time
    avx512    // sixteen bins at a time
};

ProductPath getProductPath() noexcept;
bool isProductPathSupported (ProductPath path) noexcept;
const char* getProductPathName (ProductPath path) noexcept;

/** Forces a path, for tests and benchmarks; false, and no change, when the processor lacks it. Not while another
    thread runs a product. */
bool setProductPath (ProductPath path) noexcept;

} // namespace fftconvolver
