/*
 * Runs the transform that is divided into separate steps and compares its spectrum with that of
 * the whole transform, then takes it back to the signal. The steps depend on each other's results,
 * so their order matters: both halves before the combine, and the split before both inverse halves
 * and the interleave.
 */
#include "ConvolutionReference.h"
#include "convolver/RealFFT.h"
#include "convolver/SteppedRealFFT.h"

#include <gtest/gtest.h>

#include <cmath>

using fftconvolver::Buffer;
using fftconvolver::RealFFT;
using fftconvolver::SteppedRealFFT;

class SteppedRealFFTSizes : public ::testing::TestWithParam<std::uint64_t>
{
};

TEST_P (SteppedRealFFTSizes, AgreesWithTheWholeTransformsWithinRounding)
{
    const auto n = GetParam();
    const auto bins = RealFFT::binCount (n);
    const auto signal = kx260::test::noise (n, 44);

    Buffer<float> time (n), wholeReal (bins), wholeImag (bins), real (bins), imag (bins), back (n);
    std::copy (signal.begin(), signal.end(), time.data());

    RealFFT whole;
    whole.init (n);
    whole.forward (time.data(), wholeReal.data(), wholeImag.data());

    SteppedRealFFT stepped;
    stepped.init (n);
    stepped.forwardEven (time.data());
    stepped.forwardOdd (time.data());
    // Combine takes no input argument: it joins the half results that the two calls before it left
    // in the object.
    stepped.forwardCombine (real.data(), imag.data());

    // The transform of noise grows as sqrt (n); float rounding adds a few ulps per stage.
    const float tolerance = 1e-6f * std::sqrt (static_cast<float> (n)) * std::log2 (static_cast<float> (n));

    for (std::uint64_t k = 0; k < bins; ++k)
    {
        // For n = 16384 the tolerance is 1e-6 x 128 x 14, about 1.8e-3; for n = 2 it is about
        // 1.4e-6.
        ASSERT_NEAR (real[k], wholeReal[k], tolerance) << "bin " << k;
        ASSERT_NEAR (imag[k], wholeImag[k], tolerance) << "bin " << k;
    }

    EXPECT_EQ (imag[0], 0.0f);
    EXPECT_EQ (imag[bins - 1], 0.0f);

    // The inverse starts from the stepped spectrum, not the whole one, so the final comparison
    // covers the full round trip.
    stepped.inverseSplit (real.data(), imag.data());
    stepped.inverseEven();
    stepped.inverseOdd();
    stepped.inverseInterleave (back.data());

    for (std::uint64_t t = 0; t < n; ++t)
        ASSERT_NEAR (back[t], signal[t], 1e-6f) << "sample " << t;
}

// Size 2 is the smallest case, where each half holds a single sample and both bins must have a
// zero imaginary part.
INSTANTIATE_TEST_SUITE_P (PowersOfTwo, SteppedRealFFTSizes, ::testing::Values (2, 4, 8, 64, 1024, 16384));
