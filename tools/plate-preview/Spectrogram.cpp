/*
 * Computes the level of every frame and bin once, in the constructor, and afterwards answers
 * lookups by time and frequency from that table. Levels are relative to a sine of amplitude 1, and
 * the highest is kept as the peak.
 */
#include "Spectrogram.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>

namespace OVN::preview
{

Spectrogram::Spectrogram (const std::vector<float>& signal, double rate, int frameLengthToUse, int hopToUse)
    : sampleRate (rate),
      frameLength (frameLengthToUse),
      hop (hopToUse),
      numFrames (std::max (1, static_cast<int> (signal.size()) / hopToUse))
{
    constexpr double pi = 3.14159265358979323846;
    const int bins = frameLength / 2 + 1;

    std::vector<double> window (static_cast<std::size_t> (frameLength));
    double windowSum = 0.0;
    for (int n = 0; n < frameLength; ++n)
    {
        // Dividing by frameLength, not frameLength - 1, gives the periodic Hann window, which sums
        // to frameLength / 2: 1024 for 2048 samples, so the reference below is 512.
        window[static_cast<std::size_t> (n)] = 0.5 - 0.5 * std::cos (2.0 * pi * n / frameLength);
        windowSum += window[static_cast<std::size_t> (n)];
    }

    std::vector<double> frame (static_cast<std::size_t> (frameLength));
    std::vector<std::complex<double>> spectrum (static_cast<std::size_t> (bins));
    // The plan is bound to these two buffers and reused for each frame, so neither may be resized
    // before it is destroyed.
    const auto plan = fftw_plan_dft_r2c_1d (frameLength, frame.data(), reinterpret_cast<fftw_complex*> (spectrum.data()),
                                            FFTW_ESTIMATE);
    levels.resize (static_cast<std::size_t> (numFrames) * static_cast<std::size_t> (bins));

    // A sine of amplitude 1 peaks at windowSum / 2 in its bin.
    const double reference = 0.5 * windowSum;
    for (int f = 0; f < numFrames; ++f)
    {
        // Frames are centred on f * hop.
        for (int n = 0; n < frameLength; ++n)
        {
            // Frame 0 begins half a frame before the signal; samples outside it count as zero.
            const long at = static_cast<long> (f) * hop + n - frameLength / 2;
            const bool inside = at >= 0 && at < static_cast<long> (signal.size());
            frame[static_cast<std::size_t> (n)] = inside ? signal[static_cast<std::size_t> (at)] * window[static_cast<std::size_t> (n)] : 0.0;
        }
        fftw_execute (plan);
        for (int k = 0; k < bins; ++k)
        {
            // The small addend keeps the logarithm finite: a silent bin reads -300 dB.
            const double level = 10.0 * std::log10 (std::norm (spectrum[static_cast<std::size_t> (k)]) / (reference * reference) + 1.0e-30);
            levels[static_cast<std::size_t> (f * bins + k)] = static_cast<float> (level);
            peak = std::max (peak, level);
        }
    }
    fftw_destroy_plan (plan);
}

// Rounds to the nearest frame and bin: at 44.1 kHz with 2048-sample frames and a hop of 256, 1 s
// and 1000 Hz give frame 172 and bin 46. Outside the table the result is -1000, below any stored
// level.
double Spectrogram::levelAt (double seconds, double frequency) const
{
    const int bins = frameLength / 2 + 1;
    const int f = static_cast<int> (std::lround (seconds * sampleRate / hop));
    const int k = static_cast<int> (std::lround (frequency * frameLength / sampleRate));
    if (f < 0 || f >= numFrames || k < 0 || k >= bins)
        return -1000.0;
    return levels[static_cast<std::size_t> (f * bins + k)];
}

} // namespace OVN::preview
