#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace OVN
{

/** A plug-in instance driven offline the way a host drives it: main-bus layout, preparation, processing in blocks
    with or without the host's bypass, and parameters and programs found by name.

    Message thread only; processing runs on the calling thread. Parameter changes, program selections and restored
    states reach a plug-in with its next processed block in both formats, so callers process a block (of silence,
    for instance) before they read values back. */
class HostedPlugin
{
public:
    enum class Bypass
    {
        no,
        yes
    };

    explicit HostedPlugin (std::unique_ptr<juce::AudioPluginInstance> instance);
    ~HostedPlugin();

    juce::AudioPluginInstance& getInstance() const noexcept { return *instance; }

    /** Applies a layout of the main buses and prepares the plug-in for it. Returns false, with the plug-in left
        unprepared, when the plug-in refuses the layout. */
    bool prepare (const juce::AudioProcessor::BusesLayout& layout, double sampleRate, int maximumBlockSize);

    /** Processes audio in place, in blocks of at most the prepared maximum block size. The buffer holds the input
        channels first and has at least as many channels as the wider of the two main buses; channels beyond the
        inputs are cleared before each block, as a host hands them to a plug-in. */
    void process (juce::AudioBuffer<float>& audio, Bypass bypass = Bypass::no);

    void processSilence (int numSamples);

    /** The parameter with this name, or nullptr. */
    juce::AudioProcessorParameter* findParameter (const juce::String& name) const;

    /** The index of the program with this name, or -1. Formats list programs in their own order: LV2 sorts them. */
    int findProgram (const juce::String& name) const;

    int getNumChannels() const noexcept;

private:
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::MidiBuffer midi;
    int blockSize = 0;
    bool prepared = false;

    JUCE_DECLARE_NON_COPYABLE (HostedPlugin)
};

} // namespace OVN
