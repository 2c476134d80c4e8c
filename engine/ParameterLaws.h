#pragma once

#include "BiquadCoefficients.h"

namespace OVN
{

/** The laws that turn plain parameter values into engine quantities. Pure functions: any thread, the audio
    thread included; no allocation, no lock. A value arrives as the single-precision number the host holds and is
    widened to double unless a law says otherwise. */

/** "Input" and "Output": the gain of a 10 kOhm audio-taper potentiometer loading a 3.3 kOhm divider,

        R    = 10000 T(10 v)                   (T: the taper, linear between its 11 points)
        gain = (10000 / ((10000 - R) + 1000) + 1) R / (3300 + R).

    0 gives silence, 0.611 gives 1.0249107415314254 (+0.21 dB), 1 gives 8.2707 (+18.35 dB). Values above 1 count as
    1 and below 0 as 0. */
double potentiometerGain (float value) noexcept;

/** "Bass Cut": the corner of the input high-pass in Hz, 990 v + 10 in single precision (10 Hz at 0, 109 Hz at 0.1,
    1000 Hz at 1). Values outside 0 ... 1 are limited to that range. */
double bassCutFrequency (float value) noexcept;

/** "Pre Delay" in milliseconds: 3.03 v up to v = 0.33, then 0.0468 e^(9.2755 v), and 500 wherever that exceeds 499
    (at v = 1 the exponential gives 499.43). A negative value gives 0. */
double preDelayMilliseconds (float value) noexcept;

/** "EQ 1" to "EQ 3" (band 0 to 2): g = 10^((30 v - 15) / 20), from -15 dB at 0 through flat at 0.5 to +15 dB at 1.
    The boost by d = max(g, 1/g) is designed, then inverted into the mirror-image cut when g < 1:
    band 0 a first-order low shelf at 200 Hz (bilinear), band 1 a peak at 400 Hz with Q 0.3 and band 2 a high shelf
    at 900 Hz with Q 0.14 (both matched). Values outside 0 ... 1 are limited to that range. */
BiquadCoefficients eqBandCoefficients (int band, double sampleRate, float value) noexcept;

} // namespace OVN
