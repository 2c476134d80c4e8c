#pragma once

#include "SplitSpectrum.h"

#include <cstdint>

namespace fftconvolver
{

/** The two inner loops of the convolvers. Both allocate nothing and may run on the audio thread. */

/** result[i] = a[i] + b[i] for i < count. result may be a or b. */
void sum (float* result, const float* a, const float* b, std::uint64_t count) noexcept;

/** result += a * b, bin by bin, for the result.size bins:
        result.real[i] += a.real[i] b.real[i] - a.imag[i] b.imag[i]
        result.imag[i] += a.real[i] b.imag[i] + a.imag[i] b.real[i]
    The three spectra have result.size bins at least and do not overlap. */
void complexMultiplyAccumulate (SplitSpectrum& result, const SplitSpectrum& a, const SplitSpectrum& b) noexcept;

} // namespace fftconvolver
