#pragma once

#include "BiquadCoefficients.h"
#include "FilterType.h"

namespace OVN
{

/** The classic bilinear-transform designs of every FilterType. The frequency is first limited to 0.995 of the
    Nyquist frequency; q has no effect on the first-order types. Writes all five fields of out.

    Pure and re-entrant: any thread, the audio thread included; no allocation, no lock. */
void designBilinearBiquad (BiquadCoefficients& out, FilterType type, double sampleRate, double frequency, double q,
                           double gain) noexcept;

/** Matched designs of the low-pass, high-pass, high shelf and peak, whose digital response follows the analogue
    prototype up to the Nyquist frequency instead of being compressed toward it. Every other type gives exactly what
    designBilinearBiquad gives. Writes all five fields of out.

    Expects a positive frequency below the Nyquist frequency, a positive q and a positive gain; nothing is checked,
    and an argument outside that range may give NaN coefficients. For the peak, a gain below 1 designs the inverse
    of the boost by the reciprocal gain.

    Pure and re-entrant: any thread, the audio thread included; no allocation, no lock. */
void designFilter (BiquadCoefficients& out, FilterType type, double sampleRate, double frequency, double q,
                   double gain) noexcept;

} // namespace OVN
