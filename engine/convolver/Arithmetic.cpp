/*
 * Sends spectral products to a kernel of the vector width selected at run time. Each product call
 * reads the selected path, turns it into a function pointer and hands that kernel the raw arrays
 * of the spectra. The path is one process-wide atomic, set on first use to the widest supported
 * width and afterwards changed only through setProductPath, which refuses a width the processor
 * lacks. The plain sum takes no part in this selection.
 */
#include "Arithmetic.h"

#include "ProductKernel.h"

#include <atomic>

namespace fftconvolver
{
#if defined(__x86_64__) || defined(__i386__)
// ArithmeticAvx2.cpp and ArithmeticAvx512.cpp, compiled for those instruction sets.
void accumulateProductsAvx2 (float*, float*, const ProductTerm*, std::size_t, std::size_t) noexcept;
void accumulateProductsAvx512 (float*, float*, const ProductTerm*, std::size_t, std::size_t) noexcept;
void accumulatePairedProductsAvx2 (float* const*, float* const*, const ProductTerm* const*, std::size_t,
                                   std::size_t) noexcept;
void accumulatePairedProductsAvx512 (float* const*, float* const*, const ProductTerm* const*, std::size_t,
                                     std::size_t) noexcept;
#endif

namespace
{
/** Four floats in one vector register (SSE on x86-64, NEON on ARM), the baseline of every processor. */
using Float4 = float __attribute__ ((vector_size (4 * sizeof (float))));

void accumulateProductsFourWide (float* rr, float* ri, const ProductTerm* terms, std::size_t termCount,
                                 std::size_t binCount) noexcept
{
    // The kernel takes arrays of pointers, one entry per result; the addresses of the parameters
    // serve as arrays of length one.
    accumulateProducts<Float4, 1> (&rr, &ri, &terms, termCount, binCount);
}

void accumulatePairedProductsFourWide (float* const* rr, float* const* ri, const ProductTerm* const* terms,
                                       std::size_t termCount, std::size_t binCount) noexcept
{
    accumulateProducts<Float4, 2> (rr, ri, terms, termCount, binCount);
}

// Does not check the processor again: it relies on the selected path having passed
// isProductPathSupported. Off x86 the wide cases are not compiled and every path falls to the
// four-wide kernel.
ProductKernel kernelFor (ProductPath path) noexcept
{
    switch (path)
    {
#if defined(__x86_64__) || defined(__i386__)
        case ProductPath::avx2: return accumulateProductsAvx2;
        case ProductPath::avx512: return accumulateProductsAvx512;
#endif
        default: return accumulateProductsFourWide;
    }
}

PairedProductKernel pairedKernelFor (ProductPath path) noexcept
{
    switch (path)
    {
#if defined(__x86_64__) || defined(__i386__)
        case ProductPath::avx2: return accumulatePairedProductsAvx2;
        case ProductPath::avx512: return accumulatePairedProductsAvx512;
#endif
        default: return accumulatePairedProductsFourWide;
    }
}

ProductPath widestSupportedPath() noexcept
{
    // The order decides the result: the first supported entry wins, so the wider path has to come
    // first.
    for (auto path : { ProductPath::avx512, ProductPath::avx2 })
        if (isProductPathSupported (path))
            return path;

    return ProductPath::fourWide;
}

std::atomic<ProductPath>& selectedPath() noexcept
{
    // A function-local static is initialised once, on the first call, even when several threads
    // arrive together, so the processor is queried for the default only then.
    static std::atomic<ProductPath> path { widestSupportedPath() };
    return path;
}
} // namespace

bool isProductPathSupported (ProductPath path) noexcept
{
#if defined(__x86_64__) || defined(__i386__)
    // The checks include the operating system's support for the registers' state.
    __builtin_cpu_init();

    switch (path)
    {
        case ProductPath::fourWide: return true;
        case ProductPath::avx2: return __builtin_cpu_supports ("avx2") != 0;
        case ProductPath::avx512: return __builtin_cpu_supports ("avx512f") != 0;
    }

    return false;
#else
    return path == ProductPath::fourWide;
#endif
}

const char* getProductPathName (ProductPath path) noexcept
{
    switch (path)
    {
        case ProductPath::fourWide: return "four-wide";
        case ProductPath::avx2: return "AVX2";
        case ProductPath::avx512: return "AVX-512";
    }

    return "";
}

// Relaxed order is enough because the path is a lone value: no other data is published along with
// it.
ProductPath getProductPath() noexcept { return selectedPath().load (std::memory_order_relaxed); }

bool setProductPath (ProductPath path) noexcept
{
    // This check keeps an unsupported path out of the atomic; storing one would make the next
    // product execute instructions the processor lacks.
    if (! isProductPathSupported (path))
        return false;

    selectedPath().store (path, std::memory_order_relaxed);
    return true;
}

void sum (float* result, const float* a, const float* b, std::uint64_t count) noexcept
{
    // Each element is read before its own place is written, which is why result may be exactly a
    // or b.
    for (std::uint64_t i = 0; i < count; ++i)
        result[i] = a[i] + b[i];
}

void complexMultiplyAccumulate (SplitSpectrum& result, const ProductTerm* terms, std::size_t termCount) noexcept
{
    // With no terms the result keeps its contents, as when a convolver has left out every silent
    // segment.
    if (termCount > 0)
        kernelFor (getProductPath()) (result.real.data(), result.imag.data(), terms, termCount, result.size);
}

void complexMultiplyAccumulate (SplitSpectrum& result0, SplitSpectrum& result1, const ProductTerm* terms0,
                                const ProductTerm* terms1, std::size_t termCount) noexcept
{
    if (termCount == 0)
        return;

    float* const real[] { result0.real.data(), result1.real.data() };
    float* const imag[] { result0.imag.data(), result1.imag.data() };
    const ProductTerm* const terms[] { terms0, terms1 };
    // Both results are processed over result0.size bins, so result1 must hold at least as many;
    // FFTConvolver compares the bin counts before it pairs two sums.
    pairedKernelFor (getProductPath()) (real, imag, terms, termCount, result0.size);
}

void complexMultiplyAccumulate (SplitSpectrum& result, const SplitSpectrum& a, const SplitSpectrum& b) noexcept
{
    // A single product is a list of one term, so it runs through the same selected kernel as the
    // longer lists.
    const ProductTerm term { a.real.data(), a.imag.data(), b.real.data(), b.imag.data() };
    complexMultiplyAccumulate (result, &term, 1);
}

} // namespace fftconvolver
