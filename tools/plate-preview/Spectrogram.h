#pragma once

#include <vector>

namespace OVN::preview
{

/** The power spectrogram of a signal in dB: Hann-windowed frames of frameLength samples every hop samples. */
class Spectrogram
{
public:
    Spectrogram (const std::vector<float>& signal, double sampleRate, int frameLength, int hop);

    /** The level of the frame nearest a time, at the bin nearest a frequency, in dB (full scale sine: about 0). */
    double levelAt (double seconds, double frequency) const;

    /** The highest level of any frame and bin, in dB. */
    double peakLevel() const noexcept { return peak; }

private:
    double sampleRate;
    int frameLength;
    int hop;
    int numFrames;
    std::vector<float> levels;   // frame-major, frameLength / 2 + 1 bins a frame
    double peak = -1000.0;
};

} // namespace OVN::preview
