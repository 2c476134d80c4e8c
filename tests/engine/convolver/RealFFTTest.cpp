/*
 * Compares the forward transform with a DFT summed directly in double precision, then runs its
 * spectrum through the inverse and expects the original signal. Both directions must also leave
 * their input buffers unchanged. A separate test covers repeated and zero-size init.
 */
#include "AllocationCounter.h"
#include "ConvolutionReference.h"
#include "convolver/RealFFT.h"

#include <gtest/gtest.h>

#include <cmath>

using fftconvolver::Buffer;
using fftconvolver::RealFFT;

class RealFFTSizes : public ::testing::TestWithParam<std::uint64_t>
{
};

TEST_P (RealFFTSizes, ForwardIsTheUnscaledDftAndInverseGivesTheSignalBack)
{
    const auto n = GetParam();
    const auto bins = RealFFT::binCount (n);
    const auto signal = kx260::test::noise (n, 3);

    Buffer<float> time (n), real (bins), imag (bins), back (n);
    std::copy (signal.begin(), signal.end(), time.data());

    RealFFT fft;
    fft.init (n);
    ASSERT_EQ (fft.size(), n);
    fft.forward (time.data(), real.data(), imag.data());

    const double pi = std::acos (-1.0);
    double error = 0.0;

    // Every bin of the small sizes; about a hundred, both ends included, of the large ones.
    std::vector<std::uint64_t> checked;

    // With 8193 bins the step is 8193 / 100 = 81; below 200 bins it is 1.
    for (std::uint64_t k = 0; k < bins; k += std::max<std::uint64_t> (1, bins / 100))
        checked.push_back (k);

    // The stepping can miss the last bin: 513 bins in steps of 5 end at 510, not 512. Where it was
    // already reached, it is just checked twice.
    checked.push_back (bins - 1);

    for (const auto k : checked)
    {
        double re = 0.0, im = 0.0;

        for (std::uint64_t t = 0; t < n; ++t)
        {
            // The phase repeats every n steps, so reducing k * t modulo n changes nothing
            // mathematically but keeps the angle within one turn, where cos and sin lose less
            // precision.
            const double phase = -2.0 * pi * static_cast<double> ((k * t) % n) / static_cast<double> (n);
            re += signal[t] * std::cos (phase);
            im += signal[t] * std::sin (phase);
        }

        error = std::max ({ error, std::abs (re - real[k]), std::abs (im - imag[k]) });
    }

    // The spectrum of noise grows as sqrt (n), so the limit grows with it: about 1.3e-3 for 16384.
    EXPECT_LT (error, 1e-5 * std::sqrt (static_cast<double> (n)));
    // The first and last bins of a real signal's transform are purely real, and they must be
    // exactly zero here, not just close.
    EXPECT_EQ (imag[0], 0.0f);
    EXPECT_EQ (imag[bins - 1], 0.0f);
    EXPECT_TRUE (std::equal (signal.begin(), signal.end(), time.data())) << "forward must leave its input as it is";

    const std::vector<float> realBefore (real.data(), real.data() + bins);
    fft.inverse (real.data(), imag.data(), back.data());

    // The signal returns without further scaling, so the inverse itself includes the division by
    // n.
    for (std::uint64_t t = 0; t < n; ++t)
        EXPECT_NEAR (back[t], signal[t], 1e-6) << "at " << t;

    EXPECT_TRUE (std::equal (realBefore.begin(), realBefore.end(), real.data())) << "inverse must leave its input";
}

INSTANTIATE_TEST_SUITE_P (PowersOfTwo, RealFFTSizes, ::testing::Values (2, 4, 16, 128, 1024, 16384));

TEST (RealFFT, InitAgainWithTheSameSizeDoesNothingAndZeroReleases)
{
    RealFFT fft;
    fft.init (256);

    {
        kx260::test::AllocationCounter counter;
        fft.init (256);
        EXPECT_EQ (counter.allocations(), 0u);
        EXPECT_EQ (counter.frees(), 0u);
    }

    fft.init (0);
    EXPECT_EQ (fft.size(), 0u);
}
