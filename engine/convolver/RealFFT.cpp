/*
 * Runs real transforms through FFTW and converts between its interleaved bins and the split arrays
 * that callers use. init makes both plans; forward and inverse then execute them on the caller's
 * arrays, so a nonzero init must come first. Both directions go through the same scratch buffer,
 * so one object serves one call at a time.
 */
#include "RealFFT.h"

#include "FFTWPlanning.h"

#include <cassert>

namespace fftconvolver
{

RealFFT::~RealFFT() { init (0); }

void RealFFT::init (std::uint64_t newSize)
{
    assert ((newSize & (newSize - 1)) == 0);

    if (newSize == transformSize)
        return;

    // The size stays 0 until both plans are made, so if an allocation below throws, the next init
    // starts over instead of returning early.
    releasePlans();
    interleaved.clear();
    transformSize = 0;

    if (newSize == 0)
        return;

    interleaved.resize (2 * binCount (newSize));
    Buffer<float> timeDomain (newSize);
    auto* bins = reinterpret_cast<fftwf_complex*> (interleaved.data());
    const auto n = static_cast<int> (newSize);

    {
        const FFTWPlannerLock lock;
        forwardPlan = fftwf_plan_dft_r2c_1d (n, timeDomain.data(), bins, plannerFlags | FFTW_PRESERVE_INPUT);
        inversePlan = fftwf_plan_dft_c2r_1d (n, bins, timeDomain.data(), plannerFlags | FFTW_DESTROY_INPUT);
    }

    transformSize = newSize;
}

void RealFFT::releasePlans() noexcept
{
    if (forwardPlan == nullptr && inversePlan == nullptr)
        return;

    const FFTWPlannerLock lock;

    if (forwardPlan != nullptr)
        fftwf_destroy_plan (forwardPlan);

    if (inversePlan != nullptr)
        fftwf_destroy_plan (inversePlan);

    forwardPlan = nullptr;
    inversePlan = nullptr;
}

void RealFFT::forward (const float* input, float* real, float* imag) noexcept
{
    // The plan was made with FFTW_PRESERVE_INPUT: FFTW's signature is not const, the input stays untouched.
    fftwf_execute_dft_r2c (forwardPlan, const_cast<float*> (input), reinterpret_cast<fftwf_complex*> (interleaved.data()));

    const float* bins = interleaved.data();
    const auto count = binCount (transformSize);

    for (std::uint64_t k = 0; k < count; ++k)
    {
        real[k] = bins[2 * k];
        imag[k] = bins[2 * k + 1];
    }

    // For size 8, count is 5 and the last bin is 4; for size 1 both lines write bin 0.
    imag[0] = 0.0f;
    imag[count - 1] = 0.0f;
}

void RealFFT::inverse (const float* real, const float* imag, float* output) noexcept
{
    float* bins = interleaved.data();
    const auto count = binCount (transformSize);

    for (std::uint64_t k = 0; k < count; ++k)
    {
        bins[2 * k] = real[k];
        bins[2 * k + 1] = imag[k];
    }

    // c2r overwrites its input, which is why the spectrum goes through this object's own buffer.
    fftwf_execute_dft_c2r (inversePlan, reinterpret_cast<fftwf_complex*> (bins), output);

    // FFTW leaves the inverse unscaled: a forward and an inverse transform together multiply the
    // samples by transformSize.
    const float scale = 1.0f / static_cast<float> (transformSize);

    for (std::uint64_t i = 0; i < transformSize; ++i)
        output[i] *= scale;
}

} // namespace fftconvolver
