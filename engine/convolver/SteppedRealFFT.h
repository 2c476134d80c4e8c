#pragma once

#include "Buffer.h"

#include <cstdint>

struct fftwf_plan_s;

namespace fftconvolver
{

/** The transforms of RealFFT (same sizes, same split spectra, same scaling) cut into steps of at most about half a
    transform each, so that one large transform can be spread over several calls. With M = N / 2, W = e^(-2 pi i / N),
    E and O the M-point transforms of the even and the odd samples, one radix-2 step joins them:

        forward:  X[k] = E[k] + W^k O[k],   X[M - k] = conj (E[k] - W^k O[k]),   k = 0 ... M / 2
        inverse:  E'[k] = X[k] + conj (X[M - k]),   O'[k] = (X[k] - conj (X[M - k])) conj (W^k),
                  x[2m] = e[m] / N,   x[2m + 1] = o[m] / N,   e, o the unscaled inverse transforms of E', O'

    The forward transform is forwardEven, forwardOdd, forwardCombine; the inverse inverseSplit, inverseEven,
    inverseOdd, inverseInterleave; each in this order, nothing else on this object in between. The results equal
    those of RealFFT within float rounding. Arrays are aligned like the start of a Buffer.

    Threads: init (and the destructor) plan and free under FFTWPlannerLock, not while this object processes; the
    steps allocate nothing, lock nothing and may run on the audio thread. */
class SteppedRealFFT
{
public:
    SteppedRealFFT() noexcept = default;
    ~SteppedRealFFT();

    SteppedRealFFT (const SteppedRealFFT&) = delete;
    SteppedRealFFT& operator= (const SteppedRealFFT&) = delete;

    /** Prepares transforms of size newSize, a power of two of at least 2, or releases everything for 0. The same
        size again does nothing. */
    void init (std::uint64_t newSize);

    std::uint64_t size() const noexcept { return transformSize; }

    /** input: size() samples, read by both forwardEven and forwardOdd. */
    void forwardEven (const float* input) noexcept;
    void forwardOdd (const float* input) noexcept;
    /** real, imag: size() / 2 + 1 values each. */
    void forwardCombine (float* real, float* imag) noexcept;

    /** real, imag: size() / 2 + 1 values each, left unchanged. */
    void inverseSplit (const float* real, const float* imag) noexcept;
    void inverseEven() noexcept;
    void inverseOdd() noexcept;
    /** output: size() samples. */
    void inverseInterleave (float* output) noexcept;

private:
    void releasePlans() noexcept;

    std::uint64_t transformSize = 0;
    fftwf_plan_s* forwardEvenPlan = nullptr;
    fftwf_plan_s* forwardOddPlan = nullptr;
    fftwf_plan_s* inversePlan = nullptr;

    /** The half transforms in FFTW's interleaved layout, M / 2 + 1 bins each, and their inverses, M samples each. */
    Buffer<float> evenBins, oddBins, evenSamples, oddSamples;

    /** W^k for k = 0 ... M / 2. */
    Buffer<float> twiddleReal, twiddleImag;
};

} // namespace fftconvolver
