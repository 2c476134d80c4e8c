/*
 * Computes a real transform as two FFTW transforms of half the size, over the even and the odd
 * samples, joined by one radix-2 step. The forward steps hand their results on through evenBins
 * and oddBins; the inverse steps fill the same two buffers and then transform them into
 * evenSamples and oddSamples. Since both directions share the bins, one transform must run to its
 * end before another starts on the object.
 */
#include "SteppedRealFFT.h"

#include "FFTWPlanning.h"

#include <cassert>
#include <cmath>

namespace fftconvolver
{

SteppedRealFFT::~SteppedRealFFT() { init (0); }

void SteppedRealFFT::init (std::uint64_t newSize)
{
    assert (newSize != 1 && (newSize & (newSize - 1)) == 0);

    if (newSize == transformSize)
        return;

    releasePlans();
    evenBins.clear();
    oddBins.clear();
    evenSamples.clear();
    oddSamples.clear();
    twiddleReal.clear();
    twiddleImag.clear();
    transformSize = 0;

    if (newSize == 0)
        return;

    // For newSize 16, half is 8 and halfBins is 5, so each bin buffer holds 10 floats.
    const auto half = newSize / 2;
    const auto halfBins = half / 2 + 1;
    evenBins.resize (2 * halfBins);
    oddBins.resize (2 * halfBins);
    evenSamples.resize (half);
    oddSamples.resize (half);
    twiddleReal.resize (halfBins);
    twiddleImag.resize (halfBins);

    const double pi = std::acos (-1.0);

    for (std::uint64_t k = 0; k < halfBins; ++k)
    {
        // Each angle is computed in double from k itself, so no error builds up along the table.
        const double angle = 2.0 * pi * static_cast<double> (k) / static_cast<double> (newSize);
        twiddleReal[k] = static_cast<float> (std::cos (angle));
        twiddleImag[k] = static_cast<float> (-std::sin (angle));
    }

    // W^0 and W^(M / 2) = -i exactly, so that bins 0, M / 2 and M come out as the exact joins of E and O.
    twiddleReal[0] = 1.0f;
    twiddleImag[0] = 0.0f;

    // For newSize 2, half / 2 is 0 and this would overwrite W^0.
    if (half >= 2)
    {
        twiddleReal[half / 2] = 0.0f;
        twiddleImag[half / 2] = -1.0f;
    }

    // The odd plan is made on an input one float past an aligned start, the alignment that forwardOdd gives it.
    Buffer<float> planInput (newSize);
    const int n = static_cast<int> (half);
    // Both forward plans read the same caller's array, one after the other, so neither may
    // overwrite it.
    const auto flags = plannerFlags | FFTW_PRESERVE_INPUT;

    {
        const FFTWPlannerLock lock;
        // A stride of 2 lets FFTW pick out every other sample itself, with no copy beforehand.
        forwardEvenPlan = fftwf_plan_many_dft_r2c (1, &n, 1, planInput.data(), nullptr, 2, 0,
                                                   reinterpret_cast<fftwf_complex*> (evenBins.data()), nullptr, 1, 0,
                                                   flags);
        forwardOddPlan = fftwf_plan_many_dft_r2c (1, &n, 1, planInput.data() + 1, nullptr, 2, 0,
                                                  reinterpret_cast<fftwf_complex*> (oddBins.data()), nullptr, 1, 0,
                                                  flags);
        // This plan serves both halves: inverseOdd runs it on oddBins and oddSamples, whose starts
        // are aligned alike.
        inversePlan = fftwf_plan_dft_c2r_1d (n, reinterpret_cast<fftwf_complex*> (evenBins.data()), evenSamples.data(),
                                             plannerFlags | FFTW_DESTROY_INPUT);
    }

    transformSize = newSize;
}

void SteppedRealFFT::releasePlans() noexcept
{
    if (forwardEvenPlan == nullptr)
        return;

    const FFTWPlannerLock lock;
    fftwf_destroy_plan (forwardEvenPlan);
    fftwf_destroy_plan (forwardOddPlan);
    fftwf_destroy_plan (inversePlan);
    forwardEvenPlan = nullptr;
    forwardOddPlan = nullptr;
    inversePlan = nullptr;
}

void SteppedRealFFT::forwardEven (const float* input) noexcept
{
    fftwf_execute_dft_r2c (forwardEvenPlan, const_cast<float*> (input), reinterpret_cast<fftwf_complex*> (evenBins.data()));
}

void SteppedRealFFT::forwardOdd (const float* input) noexcept
{
    fftwf_execute_dft_r2c (forwardOddPlan, const_cast<float*> (input + 1),
                           reinterpret_cast<fftwf_complex*> (oddBins.data()));
}

void SteppedRealFFT::forwardCombine (float* real, float* imag) noexcept
{
    const auto half = transformSize / 2;
    const float* e = evenBins.data();
    const float* o = oddBins.data();

    // E[0] and O[0] are real, so their sum is the sum of all samples (bin 0) and their difference
    // the alternating sum (bin half).
    real[0] = e[0] + o[0];
    imag[0] = 0.0f;
    real[half] = e[0] - o[0];
    imag[half] = 0.0f;

    // Each pass fills bin k and its mirror. For size 16, half is 8 and k runs from 1 to 3, writing
    // bins 1 to 3 and 7 to 5; bins 0, 4 and 8 are set apart from the loop.
    for (std::uint64_t k = 1; 2 * k < half; ++k)
    {
        const float wr = twiddleReal[k], wi = twiddleImag[k];
        const float er = e[2 * k], ei = e[2 * k + 1];
        const float orr = o[2 * k], oi = o[2 * k + 1];
        const float tr = wr * orr - wi * oi;
        const float ti = wr * oi + wi * orr;

        real[k] = er + tr;
        imag[k] = ei + ti;
        real[half - k] = er - tr;
        imag[half - k] = ti - ei;
    }

    // Bin M / 2 is its own mirror: E and O are real there, and W^(M / 2) = -i.
    if (half >= 2)
    {
        // Index half is the real part of bin half / 2 in the interleaved layout, as 2 * (half / 2)
        // = half.
        real[half / 2] = e[half];
        imag[half / 2] = -o[half];
    }
}

void SteppedRealFFT::inverseSplit (const float* real, const float* imag) noexcept
{
    const auto half = transformSize / 2;
    float* e = evenBins.data();
    float* o = oddBins.data();

    // At k = half / 2 the bin meets itself: e becomes 2 * real[k] and o becomes -2 * imag[k], both
    // with a zero imaginary part, which undoes the join in forwardCombine up to the factor 2.
    for (std::uint64_t k = 0; k <= half / 2; ++k)
    {
        const float ar = real[k], ai = imag[k];
        const float br = real[half - k], bi = -imag[half - k];
        const float dr = ar - br, di = ai - bi;
        const float wr = twiddleReal[k], wi = twiddleImag[k];

        e[2 * k] = ar + br;
        e[2 * k + 1] = ai + bi;
        o[2 * k] = dr * wr + di * wi;
        o[2 * k + 1] = di * wr - dr * wi;
    }
}

void SteppedRealFFT::inverseEven() noexcept
{
    // The plan may destroy evenBins, so running this again needs a new inverseSplit.
    fftwf_execute_dft_c2r (inversePlan, reinterpret_cast<fftwf_complex*> (evenBins.data()), evenSamples.data());
}

void SteppedRealFFT::inverseOdd() noexcept
{
    fftwf_execute_dft_c2r (inversePlan, reinterpret_cast<fftwf_complex*> (oddBins.data()), oddSamples.data());
}

void SteppedRealFFT::inverseInterleave (float* output) noexcept
{
    const auto half = transformSize / 2;
    // The unscaled half transforms contribute a factor of transformSize / 2 and the sums in
    // inverseSplit a factor of 2, so one division by transformSize removes both.
    const float scale = 1.0f / static_cast<float> (transformSize);

    for (std::uint64_t m = 0; m < half; ++m)
    {
        output[2 * m] = evenSamples[m] * scale;
        output[2 * m + 1] = oddSamples[m] * scale;
    }
}

} // namespace fftconvolver
