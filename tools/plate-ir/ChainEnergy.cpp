/*
 * Measures the energy of two impulse responses in series without forming their convolution: it
 * multiplies their autocorrelations lag by lag and sums. The constructor transforms the tail once,
 * keeps just the lags an early response can reach, and then plans a second transform pair that
 * each later energy query reuses. Queries read the members and work on buffers of their own.
 */
#include "ChainEnergy.h"

#include <algorithm>
#include <memory>

namespace OVN::plate
{
namespace
{
struct FftwDeleter
{
    void operator() (void* p) const { fftw_free (p); }
};

using RealBuffer = std::unique_ptr<double[], FftwDeleter>;
using ComplexBuffer = std::unique_ptr<fftw_complex[], FftwDeleter>;

RealBuffer realBuffer (int n)
{
    return RealBuffer (fftw_alloc_real (static_cast<std::size_t> (n)));
}

ComplexBuffer complexBuffer (int n)
{
    return ComplexBuffer (fftw_alloc_complex (static_cast<std::size_t> (n / 2 + 1)));
}

// FFTW_ESTIMATE chooses its algorithm without timing anything, so every run computes with the same one and the
// output stays the same to the bit.
constexpr unsigned planFlags = FFTW_ESTIMATE;

struct Plans
{
    fftw_plan forward;
    fftw_plan inverse;
};

Plans makePlans (int fftSize)
{
    // The planner needs arrays to plan for, but these are freed on return. The plans stay usable
    // because they are executed on other arrays, which must match in size and alignment; hence
    // every buffer comes from FFTW's own allocators.
    auto real = realBuffer (fftSize);
    auto spectrum = complexBuffer (fftSize);
    return { fftw_plan_dft_r2c_1d (fftSize, real.get(), spectrum.get(), planFlags),
             fftw_plan_dft_c2r_1d (fftSize, spectrum.get(), real.get(), planFlags) };
}
} // namespace

int nextPowerOfTwo (int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

std::vector<double> autocorrelation (const double* x, int length, int numLags, int fftSize, fftw_plan forward,
                                     fftw_plan inverse)
{
    auto real = realBuffer (fftSize);
    auto spectrum = complexBuffer (fftSize);
    std::copy (x, x + length, real.get());
    // The padding keeps circular wrap-around out of the lags that are read: 4 samples and 4 lags
    // need at least 7 points, so 8 are used.
    std::fill (real.get() + length, real.get() + fftSize, 0.0);

    fftw_execute_dft_r2c (forward, real.get(), spectrum.get());
    for (int k = 0; k <= fftSize / 2; ++k)
    {
        auto& c = spectrum[static_cast<std::size_t> (k)];
        // The squared magnitude of the spectrum is the transform of the autocorrelation.
        c[0] = c[0] * c[0] + c[1] * c[1];
        c[1] = 0.0;
    }
    // FFTW's inverse is unnormalised, hence the division by fftSize below.
    fftw_execute_dft_c2r (inverse, spectrum.get(), real.get());

    std::vector<double> r (static_cast<std::size_t> (numLags));
    for (int l = 0; l < numLags; ++l)
        r[static_cast<std::size_t> (l)] = real[static_cast<std::size_t> (l)] / fftSize;
    return r;
}

ChainEnergy::ChainEnergy (const std::vector<double>& tail, int earlyLengthToUse)
    : earlyLength (earlyLengthToUse),
      fftSize (nextPowerOfTwo (2 * earlyLengthToUse - 1))
{
    const int tailLength = static_cast<int> (tail.size());
    const int tailFftSize = nextPowerOfTwo (tailLength + earlyLength - 1);
    const auto tailPlans = makePlans (tailFftSize);
    tailAutocorrelation = autocorrelation (tail.data(), tailLength, earlyLength, tailFftSize, tailPlans.forward,
                                           tailPlans.inverse);
    fftw_destroy_plan (tailPlans.forward);
    fftw_destroy_plan (tailPlans.inverse);

    const auto plans = makePlans (fftSize);
    forward = plans.forward;
    inverse = plans.inverse;
}

ChainEnergy::~ChainEnergy()
{
    fftw_destroy_plan (forward);
    fftw_destroy_plan (inverse);
}

double ChainEnergy::energyAfter (const double* early) const
{
    const auto r = autocorrelation (early, earlyLength, earlyLength, fftSize, forward, inverse);
    // Both autocorrelations are even: the lags -l and l count alike.
    double sum = 0.0;
    // Lag 0 has no mirror image and is added once, outside the loop. For early {1, 1} and tail {1,
    // 2} the result is 2 * 5 + 2 * (1 * 2) = 14, the energy of their convolution {1, 3, 2}.
    for (std::size_t l = 1; l < r.size(); ++l)
        sum += r[l] * tailAutocorrelation[l];
    return r[0] * tailAutocorrelation[0] + 2.0 * sum;
}

} // namespace OVN::plate
