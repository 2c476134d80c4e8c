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
        inputs are cleared before each block, as a host hands them to a plug-in.

        The host's bypass goes, as in JUCE's own processor graph, through the plug-in's bypass parameter where it
        has one (the VST3 wrapper's "Bypass", LV2's "enabled" port), else through processBlockBypassed. */
    void process (juce::AudioBuffer<float>& audio, Bypass bypass = Bypass::no);

    void processSilence (int numSamples);

    /** Selects a program as a host does and processes a block of silence, within which both formats hand it to the
        plug-in. Afterwards the parameters show the program's values.

        JUCE 7.0.5's VST3 host passes the values that a plug-in reports from its processing on to the plug-in's
        controller, but not into its own parameter objects, which catch up only when a state is restored. So for
        VST3 the plug-in's current state is restored into it: that changes nothing in the plug-in and brings the
        parameters up to date. */
    void selectProgram (int index);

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
