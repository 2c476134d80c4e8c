#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace OVN
{

/** Converts impulse responses to another sample rate by a rational factor upFactor / downFactor, each from 1 to
    maximumConversionFactor, in two cascaded FIR stages: a polyphase interpolator that raises the rate by U, then a
    low-pass that lowers it by D, keeping one sample of every D. Both are windowed-sinc low-passes of 32 F + 1 taps
    (F = U or D) with a cutoff of 0.95 pi / F and a Dolph-Chebyshev window of 72 dB side-lobe attenuation.

    Samples enter and leave as floats; the filtering runs in doubles, and every upsampled sample is rounded to float
    before the decimation filter sees it. Neither filter's delay is compensated and neither is flushed at the end:
    the result starts 16 U upsampled samples plus the decimator's 16 D later than the source and is
    convertedLength (n) samples long. Every sum runs over the taps in order, tap 0 first, so that the result does not
    depend on how the work is split.

    The filter tables depend only on the two factors: design designs them once for a pair and keeps them until it
    is asked for another, which is what makes converting the 1,222 responses of a set affordable.

    Threads: not while processing. design and convert allocate (convert keeps its work arrays for the next call). */
class ImpulseResponseResampler
{
public:
    /** Designs both tables for the factors, unless they are the ones designed last. 1 <= factors <= 640. */
    void design (int downFactor, int upFactor);

    int getDownFactor() const noexcept { return down; }
    int getUpFactor() const noexcept { return up; }

    /** U n when D = 1, else floor(U n / D): whole groups of D upsampled samples only. */
    static std::int64_t convertedLength (std::int64_t length, int downFactor, int upFactor) noexcept;

    /** Converts length samples of input into convertedLength (length, D, U) samples of output, with the factors of
        the last design. input and output must not overlap. */
    void convert (const float* input, std::int64_t length, float* output);

    /** Taps 0 ... 32 of interpolation phase p (p < U); tap t weighs the input sample t steps before the newest. */
    const double* interpolationTaps (int phase) const noexcept;
    /** Taps 0 ... 32 D of the decimation filter. */
    const std::vector<double>& decimationTaps() const noexcept { return decimationTable; }

    static constexpr int tapsPerPhase = 33;

private:
    void upsample (std::int64_t first, std::int64_t count, float* destination);
    void upsampleRange (std::int64_t firstInput, std::int64_t endInput, float* destination);
    void decimate (std::int64_t outputCount, float* output);

    int down = 0;
    int up = 0;

    std::vector<double> interpolationTable; // U rows of 33 taps
    std::vector<double> decimationTable;    // 32 D + 1 taps

    // The response being converted, as doubles after 32 zeros: paddedInput[i + 32] = x[i].
    std::vector<double> paddedInput;
    std::int64_t inputLength = 0;

    // Work arrays of one chunk of the decimation.
    std::vector<float> upsampledWindow;
    std::vector<double> phases;
    std::vector<double> accumulators;
    std::vector<std::ptrdiff_t> decimationOffsets; // tap t of output j reads phases[offset[t] + j]
    std::vector<float> upsampledGroup;
};

} // namespace OVN
