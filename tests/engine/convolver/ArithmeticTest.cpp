/*
 * Compares the complex multiply-accumulate on the product paths that the processor supports with
 * plain scalar loops, bit for bit, and checks how a path is chosen, refused and restored. The path
 * in use is state that outlives a single call, so the tests force it through a scoped object that
 * puts the former one back. In the parameterised test, seeded noise fills the factors, scalar
 * loops compute the expected sums, and three forms of the call then run on each path from the same
 * start values.
 */
#include "ConvolutionReference.h"
#include "ProductPaths.h"
#include "convolver/Arithmetic.h"

#include <gtest/gtest.h>

#include <tuple>

using fftconvolver::ProductPath;
using fftconvolver::ProductTerm;
using fftconvolver::SplitSpectrum;
using kx260::test::bitsOf;
using kx260::test::noise;
using kx260::test::ScopedProductPath;
using kx260::test::supportedProductPaths;

TEST (ProductPaths, TheWidestPathThatTheProcessorHasIsChosen)
{
    // The four-wide path is expected on any processor that runs the test, so it is also the
    // starting value of the search below.
    EXPECT_TRUE (fftconvolver::isProductPathSupported (ProductPath::fourWide));

    auto widest = ProductPath::fourWide;

#if defined(__x86_64__)
    // The wider set is asked for first: a processor with AVX-512 normally reports AVX2 as well,
    // and the reverse order would stop at the narrower path.
    if (__builtin_cpu_supports ("avx512f"))
        widest = ProductPath::avx512;
    else if (__builtin_cpu_supports ("avx2"))
        widest = ProductPath::avx2;
#endif

    EXPECT_EQ (fftconvolver::getProductPath(), widest);
    std::printf ("product paths on this processor:");

    for (auto path : supportedProductPaths())
        std::printf (" %s", fftconvolver::getProductPathName (path));

    std::printf ("; chosen: %s\n", fftconvolver::getProductPathName (fftconvolver::getProductPath()));
}

TEST (ProductPaths, APathThatTheProcessorLacksIsRefused)
{
    const auto chosen = fftconvolver::getProductPath();

    for (auto path : { ProductPath::avx2, ProductPath::avx512 })
    {
        // On a processor with both wider paths the loop checks nothing; the forced change below
        // still runs.
        if (fftconvolver::isProductPathSupported (path))
            continue;

        EXPECT_FALSE (fftconvolver::setProductPath (path));
        // A refusal must leave the selection as it was, not fall back to some other path.
        EXPECT_EQ (fftconvolver::getProductPath(), chosen);
    }

    {
        // The inner braces end the forced path's lifetime before the last check, which therefore
        // sees the restored path.
        ScopedProductPath forced (ProductPath::fourWide);
        EXPECT_EQ (fftconvolver::getProductPath(), ProductPath::fourWide);
    }

    EXPECT_EQ (fftconvolver::getProductPath(), chosen);
}

// bin count, term count: every remainder of the vector widths, and the head stages' sizes (65 bins of a 64-sample
// partition, 128 segments).
class ProductSums : public ::testing::TestWithParam<std::tuple<std::uint64_t, std::uint64_t>>
{
};

TEST_P (ProductSums, EveryPathGivesTheBitsOfTheScalarFormulaInTheOrderOfTheTermsAlsoForTwoResultsAtOnce)
{
    const auto [bins, termCount] = GetParam();
    std::vector<SplitSpectrum> a (termCount);
    std::vector<SplitSpectrum> b (termCount);
    std::vector<SplitSpectrum> c (termCount); // the second channel's: a times c
    std::vector<ProductTerm> terms;
    std::vector<ProductTerm> secondTerms;

    for (std::uint64_t k = 0; k < termCount; ++k)
    {
        a[k].resize (bins);
        b[k].resize (bins);
        c[k].resize (bins);
        // One run of noise is cut into four parts of bins values: with 3 bins, values 0 to 2
        // become the real part of a, 3 to 5 its imaginary part, 6 to 8 and 9 to 11 those of b.
        const auto values = noise (4 * bins, static_cast<unsigned> (k + 1));
        const auto others = noise (2 * bins, static_cast<unsigned> (k + 1001));

        for (std::uint64_t i = 0; i < bins; ++i)
        {
            // Magnitudes far apart, so that the order of the sums shows in the bits.
            a[k].real[i] = values[i] * 1.0e3f;
            a[k].imag[i] = values[bins + i];
            b[k].real[i] = values[2 * bins + i];
            b[k].imag[i] = values[3 * bins + i] * 1.0e-3f;
            c[k].real[i] = others[i] * 1.0e-3f;
            c[k].imag[i] = others[bins + i];
        }

        // The terms hold bare pointers. They stay valid because the three vectors have their final
        // length from the start and each spectrum is resized before its data is taken.
        terms.push_back ({ a[k].real.data(), a[k].imag.data(), b[k].real.data(), b[k].imag.data() });
        secondTerms.push_back ({ a[k].real.data(), a[k].imag.data(), c[k].real.data(), c[k].imag.data() });
    }

    // The sums start from noise rather than zero, so a path that overwrites the result instead of
    // adding to it fails, also with 0 terms, where the start values must come back unchanged.
    const auto start = noise (2 * bins, 99);
    std::vector<float> expectedReal (start.begin(), start.begin() + static_cast<long> (bins));
    std::vector<float> expectedImag (start.begin() + static_cast<long> (bins), start.end());
    auto secondReal = expectedReal;
    auto secondImag = expectedImag;

    // Terms form the outer loop, so each bin adds them in rising order of k. Float addition is not
    // associative, and another order would give other bits.
    for (std::uint64_t k = 0; k < termCount; ++k)
        for (std::uint64_t i = 0; i < bins; ++i)
        {
            // The product is completed before it is added to the sum: 2 + 3i times 4 + 5i adds 8 -
            // 15 = -7 to the real part and 10 + 12 = 22 to the imaginary part.
            expectedReal[i] += a[k].real[i] * b[k].real[i] - a[k].imag[i] * b[k].imag[i];
            expectedImag[i] += a[k].real[i] * b[k].imag[i] + a[k].imag[i] * b[k].real[i];
            secondReal[i] += a[k].real[i] * c[k].real[i] - a[k].imag[i] * c[k].imag[i];
            secondImag[i] += a[k].real[i] * c[k].imag[i] + a[k].imag[i] * c[k].real[i];
        }

    for (auto path : supportedProductPaths())
    {
        SCOPED_TRACE (fftconvolver::getProductPathName (path));
        ScopedProductPath forced (path);

        SplitSpectrum together;
        together.resize (bins);
        SplitSpectrum oneByOne;
        oneByOne.resize (bins);
        SplitSpectrum pairFirst;
        pairFirst.resize (bins);
        SplitSpectrum pairSecond;
        pairSecond.resize (bins);

        for (std::uint64_t i = 0; i < bins; ++i)
        {
            // The four results start from the same values, so that differences at the end come
            // from the calls alone.
            together.real[i] = oneByOne.real[i] = pairFirst.real[i] = pairSecond.real[i] = start[i];
            together.imag[i] = oneByOne.imag[i] = pairFirst.imag[i] = pairSecond.imag[i] = start[bins + i];
        }

        fftconvolver::complexMultiplyAccumulate (together, terms.data(), terms.size());
        // Both lists have the same length and the same first factors, a; they differ in the second
        // factor, b or c.
        fftconvolver::complexMultiplyAccumulate (pairFirst, pairSecond, terms.data(), secondTerms.data(),
                                                 terms.size());

        // Adding one term per call in the same order must round exactly as the call that takes the
        // whole list.
        for (std::uint64_t k = 0; k < termCount; ++k)
            fftconvolver::complexMultiplyAccumulate (oneByOne, a[k], b[k]);

        // The init capture makes a plain copy of bins, since C++17 lambdas cannot capture a
        // structured binding by name.
        const auto toVector = [bins = bins] (const fftconvolver::Buffer<float>& buffer) {
            return std::vector<float> (buffer.data(), buffer.data() + bins);
        };

        EXPECT_EQ (bitsOf (toVector (together.real)), bitsOf (expectedReal));
        EXPECT_EQ (bitsOf (toVector (together.imag)), bitsOf (expectedImag));
        EXPECT_EQ (bitsOf (toVector (oneByOne.real)), bitsOf (expectedReal));
        EXPECT_EQ (bitsOf (toVector (oneByOne.imag)), bitsOf (expectedImag));
        EXPECT_EQ (bitsOf (toVector (pairFirst.real)), bitsOf (expectedReal));
        EXPECT_EQ (bitsOf (toVector (pairFirst.imag)), bitsOf (expectedImag));
        EXPECT_EQ (bitsOf (toVector (pairSecond.real)), bitsOf (secondReal));
        EXPECT_EQ (bitsOf (toVector (pairSecond.imag)), bitsOf (secondImag));
    }
}

INSTANTIATE_TEST_SUITE_P (Table, ProductSums,
                          ::testing::Combine (::testing::Values (1, 3, 4, 5, 8, 9, 16, 17, 31, 33, 65, 513),
                                              ::testing::Values (0, 1, 2, 128)));
