#pragma once

#include "Buffer.h"

#include <cstdint>

namespace fftconvolver
{

/** The spectrum of one real transform in split form: the real and the imaginary parts of every bin in two arrays,
    so that the products of spectra run on whole vectors of bins. Threads: as Buffer. */
struct SplitSpectrum
{
    std::uint64_t size = 0;
    Buffer<float> real;
    Buffer<float> imag;

    /** Makes the spectrum hold binCount bins, all 0. */
    void resize (std::uint64_t binCount)
    {
        real.resize (binCount);
        imag.resize (binCount);
        size = binCount;
    }

    void setZero() noexcept
    {
        real.setZero();
        imag.setZero();
    }
};

} // namespace fftconvolver
