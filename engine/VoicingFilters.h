#pragma once

#include "BiquadCoefficients.h"

#include <array>

namespace OVN
{

/** The three fixed filters that every wet channel passes after the convolvers, in this order: a 4.34 dB low-shelf
    cut at 53.9 Hz (Q 0.71), an 11.5 dB peak cut at 129 Hz (Q 0.34) and a first-order shelf rising by 20 dB toward
    Nyquist above 1560 Hz, each the bilinear design at the sample rate. Each is minimum phase, so its inverse is a
    stable filter of the same order: the response generator stores the plate through the inverse chain.

    Pure and re-entrant; no allocation, no lock. */
std::array<BiquadCoefficients, 3> designVoicingFilters (double sampleRate) noexcept;

} // namespace OVN
