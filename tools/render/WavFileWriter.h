#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

namespace OVN
{

/** Writes audio as a 32-bit WAV file that is either complete or not there: into a temporary file beside the target,
    every write, the header and the final flush checked, and moved over the target only once all of them succeeded.
    On failure (a full disk, a file-size limit, a folder that cannot be written) the temporary file is removed and
    any earlier file under the target's name stays as it was. */
class WavFileWriter
{
public:
    static juce::Result write (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate);
};

} // namespace OVN
