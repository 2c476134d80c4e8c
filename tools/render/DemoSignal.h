#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace OVN
{

/** A short stereo signal that shows off a reverb: a drum-like hit, then a sustained chord, then silence. */
class DemoSignal
{
public:
    static constexpr double lengthSeconds = 3.5;

    /** The same signal at every rate, peaking at -6 dBFS. */
    static juce::AudioBuffer<float> create (double sampleRate);
};

} // namespace OVN
