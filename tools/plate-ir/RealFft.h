#pragma once

#include <fftw3.h>

#include <cstddef>
#include <memory>

namespace OVN::plate
{

/** FFTW's aligned arrays and plans for real transforms of one size. */
struct FftwDeleter
{
    void operator() (void* p) const { fftw_free (p); }
};

using RealBuffer = std::unique_ptr<double[], FftwDeleter>;
using ComplexBuffer = std::unique_ptr<fftw_complex[], FftwDeleter>;

/** n samples. */
inline RealBuffer realBuffer (int n)
{
    return RealBuffer (fftw_alloc_real (static_cast<std::size_t> (n)));
}

/** The n / 2 + 1 bins of the spectrum of n real samples. */
inline ComplexBuffer complexBuffer (int n)
{
    return ComplexBuffer (fftw_alloc_complex (static_cast<std::size_t> (n / 2 + 1)));
}

struct RealFftPlans
{
    fftw_plan forward;   // real to complex
    fftw_plan inverse;   // complex to real, unnormalised
};

/** Plans for arrays made by realBuffer and complexBuffer, to run with fftw_execute_dft_r2c and _c2r on any such
    arrays, from any thread. FFTW_ESTIMATE chooses its algorithm without timing anything, so every run computes
    with the same one and the output stays the same to the bit. Planning must not run alongside other planning. */
inline RealFftPlans makeRealFftPlans (int fftSize)
{
    auto real = realBuffer (fftSize);
    auto spectrum = complexBuffer (fftSize);
    return { fftw_plan_dft_r2c_1d (fftSize, real.get(), spectrum.get(), FFTW_ESTIMATE),
             fftw_plan_dft_c2r_1d (fftSize, spectrum.get(), real.get(), FFTW_ESTIMATE) };
}

} // namespace OVN::plate
