#pragma once

#include "Buffer.h"

#include <cstdint>

struct fftwf_plan_s;

namespace fftconvolver
{

/** The real FFT of power-of-two size N that the convolvers run, on FFTW in single precision.

    forward:  X[k] = sum over n < N of x[n] e^(-2 pi i k n / N), for the N/2 + 1 bins k = 0 ... N/2, unscaled;
              the imaginary parts of bins 0 and N/2 are 0.
    inverse:  x[n] = (1/N) sum over k < N of X[k] e^(2 pi i k n / N), with X[N - k] = conj (X[k]), so that the
              inverse of the forward transform of x gives x back.

    Spectra are in split form (real and imaginary parts in separate arrays). Every array passed to forward and
    inverse must be aligned like the start of a Buffer: FFTW runs its vector code only on the alignment that its
    plans were made for.

    Threads: init (and the destructor) plan and free FFTW plans and may run on any thread, not while this object
    processes; FFTW's planner is not thread-safe, so every object of the process plans under one mutex. forward and
    inverse allocate nothing, lock nothing and may run on the audio thread. */
class RealFFT
{
public:
    RealFFT() noexcept = default;
    ~RealFFT();

    RealFFT (const RealFFT&) = delete;
    RealFFT& operator= (const RealFFT&) = delete;

    /** Prepares transforms of size newSize, a power of two, or releases everything for 0. The same size again does
        nothing. */
    void init (std::uint64_t newSize);

    std::uint64_t size() const noexcept { return transformSize; }

    static constexpr std::uint64_t binCount (std::uint64_t size) noexcept { return size / 2 + 1; }

    /** input: size() samples; real, imag: binCount (size()) values each. */
    void forward (const float* input, float* real, float* imag) noexcept;

    /** real, imag: binCount (size()) values each, left unchanged; output: size() samples. */
    void inverse (const float* real, const float* imag, float* output) noexcept;

private:
    void releasePlans() noexcept;

    std::uint64_t transformSize = 0;
    fftwf_plan_s* forwardPlan = nullptr;
    fftwf_plan_s* inversePlan = nullptr;

    /** The spectrum in FFTW's interleaved layout (re, im pairs): its interleaved transforms beat its split ones by
        more than the cost of converting (see bench/RealFFTBench.cpp). */
    Buffer<float> interleaved;
};

} // namespace fftconvolver
