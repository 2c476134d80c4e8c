#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace OVN
{

/** A plug-in instance driven offline the way a host drives it: main-bus layout, preparation, processing in blocks
    with or without the host's bypass, and parameters and programs found by name.

    Message thread only; processing runs on the calling thread. Parameter changes, program selections and restored
    states reach a plug-in with its next processed block in both formats, so callers process a block (of silence,
    for instance) before they read values back. */
class HostedPlugin : private juce::AudioProcessorListener
{
public:
    enum class Bypass
    {
        no,
        yes
    };

    explicit HostedPlugin (std::unique_ptr<juce::AudioPluginInstance> instance);
    ~HostedPlugin() override;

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

    /** Selects a program as a host does and processes a block of silence, after which the parameters show the
        values that the plug-in reports. Returns false when a VST3 plug-in never told the host that its program
        changed.

        Outside its editor, a VST3 plug-in on Linux runs a message thread of its own, so the values that it sets in
        a host's call reach the host only as its processing reports them, and JUCE 7.0.5's VST3 host passes those on
        to the plug-in's controller, not into its own parameters. These read the controller again when the
        plug-in asks the host to (restartComponent with kParamValuesChanged), which the host handles on its message
        thread: for VST3 this call runs that thread until the host has re-read them, for a second at most. An LV2
        plug-in reports its values from the block itself. */
    bool selectProgram (int index);

    /** The parameter with this name, or nullptr. */
    juce::AudioProcessorParameter* findParameter (const juce::String& name) const;

    /** The index of the program with this name, or -1. Formats list programs in their own order: LV2 sorts them. */
    int findProgram (const juce::String& name) const;

    int getNumChannels() const noexcept;

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override;

    /** Runs the message thread until the host has announced a program change or the time is up. */
    bool waitForProgramChange (int timeoutMilliseconds);

    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::MidiBuffer midi;
    int blockSize = 0;
    bool prepared = false;
    int programChangesAnnounced = 0;

    JUCE_DECLARE_NON_COPYABLE (HostedPlugin)
};

} // namespace OVN
