#pragma once

#include <cstdint>

namespace OVN
{

/** Which embedded response set serves a sample rate, and the ratio upFactor / downFactor by which its responses
    are converted to that rate. Pure functions: any thread; no allocation, no lock. */
struct ResponseSetChoice
{
    /** The rate of the set in use: 44100 or 48000. */
    double irBaseRate = 44100.0;
    int downFactor = 1;
    int upFactor = 1;
    /** The reduced ratio of the rates did not fit the converter and was replaced by the closest one that does. */
    bool approximated = false;

    bool usesSet48k() const noexcept { return irBaseRate == 48000.0; }
    bool needsConversion() const noexcept { return downFactor != 1 || upFactor != 1; }

    /** The rate the set plays at once converted, irBaseRate upFactor / downFactor: the sample rate, except where
        the closest ratio serves (47999 Hz plays the 48 kHz set unconverted, at 48000 Hz). */
    double servedRate() const noexcept { return irBaseRate * upFactor / downFactor; }
};

/** The largest term of a conversion ratio: the converter's filters have 32 F + 1 taps for a factor F. */
constexpr int maximumConversionFactor = 640;

/** The rates the engine renders at; outside them it passes its input through unchanged. Below 8 kHz the fixed
    equaliser bands approach the Nyquist frequency, above 384 kHz a ten-second tail outgrows any sensible memory. */
constexpr double minimumSampleRate = 8000.0;
constexpr double maximumSampleRate = 384000.0;

bool isSupportedSampleRate (double sampleRate) noexcept;

/** A relative error of the conversion ratio far below what is audible in a reverb: 5e-4 shifts the responses by
    0.87 cents (a pure tone's pitch needs some 3 to 5 cents to be told apart) and stretches a ten-second tail by
    5 ms. */
constexpr double inaudiblePitchError = 5.0e-4;

/** For a supported rate fs:
    - exactly 44100 or 48000: that set, no conversion;
    - otherwise, with f = fs truncated, g1 = gcd(44100, f) and g2 = gcd(48000, f): the 48 kHz set when g1 < g2,
      else the 44.1 kHz set; with g = max(g1, g2), downFactor = base / g and upFactor = fs / g, truncated;
    - when a term of that ratio exceeds maximumConversionFactor (44101 Hz, 47999 Hz, ...), for each set the closest
      ratio to f / base whose terms are both at most maximumConversionFactor. When both are within
      inaudiblePitchError the one with the smaller up-factor serves (the cost of the conversion grows with it), else
      the closer one. Over the supported range the pitch error is then below inaudiblePitchError; 44101 Hz is
      served by 1 / 1 from the 44.1 kHz set, 47999 Hz by 1 / 1 from the 48 kHz set. Many such ratios still have
      terms in the hundreds, which makes the conversion slow (ImpulseResponseResampler). */
ResponseSetChoice chooseResponseSet (double sampleRate) noexcept;

struct Ratio
{
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;
};

/** The fraction closest to numerator / denominator (both positive) whose terms are both at most maximumTerm, found
    from the continued fraction: the last convergent within the bound or the best semiconvergent after it. A
    fraction that already fits comes back reduced. Expects 1 / maximumTerm <= numerator / denominator <= maximumTerm;
    on a tie the smaller terms win. */
Ratio closestBoundedRatio (std::int64_t numerator, std::int64_t denominator, std::int64_t maximumTerm) noexcept;

} // namespace OVN
