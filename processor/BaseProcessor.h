#pragma once

#include "BaseDsp.h"
#include "FactoryPreset.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>

namespace OVN
{

/** The framework processor that a product extends: it owns the parameter bookkeeping, the factory programs, the
    value-tree state and the prepared settings, pushes changed parameter values to its engine once per block, and
    saves and restores its state. A product adds its parameters (createParameters), its programs (createPresets),
    its editor, its bus-layout rule and the ownership of its engine.

    Threads: construction, createEditor, state save and restore and destruction run on host threads; prepareToPlay
    on a host thread, or on the audio thread when the host binding prepares again for a longer block; processBlock
    and processBlockBypassed on the audio thread, where this class takes no lock and allocates nothing; the program
    interface on the message thread. Parameter values cross threads only through the value-tree state's atomics.

    Members that the editor reads directly: parameterIds and valueTreeState (parameters by ID), presets (number and
    name of the first getNumPrograms slots), dsp (the meter), and the four prepared values. */
class BaseProcessor : public juce::AudioProcessor
{
public:
    static constexpr int maxParameters = 64;
    static constexpr int maxOutputParameters = 64;
    static constexpr int maxPresets = 32;
    static constexpr int parameterVersionHint = 1;
    static_assert (FactoryPreset::maxValues == maxParameters);

    BaseProcessor();
    ~BaseProcessor() override;

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;

    bool supportsDoublePrecisionProcessing() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    bool hasEditor() const override;
    juce::AudioProcessorEditor* createEditor() override;

    /** The factory programs. An index below 0 means program 0, one at or beyond getNumPrograms the last program.
        A selection sets every parameter and tells the host that the program changed. Before the first block of an
        instance into which a state has been restored, selections are dropped: hosts send a session's last program
        after its state. */
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    /** Creates the product's parameters with the creators below, at indices 0, 1, 2, ... in creation order. Runs
        once, before valueTreeState receives its state tree. */
    virtual void createParameters() = 0;

    /** Called on the audio thread after each value passed to the engine. */
    virtual void dspParameterChanged (int index, float value);

    /** Fills presets and numPresets. */
    virtual void createPresets();

    /** Sets a parameter to a normalised value (0 to 1) as one complete host gesture. Message thread. */
    virtual void setParameterValue (int index, float value);

    //==============================================================================
    /** A float parameter (range 0 to 1, plain value = normalised value) with the given attributes, recorded at
        index. The ID, which is also the name, carries version hint 1. */
    void addFloatParameter (int index, const juce::String& name, float defaultValue,
                            const juce::AudioParameterFloatAttributes& attributes);

    /** A float parameter whose texts come from the two functions. */
    void createCustomFloatParameter (int index, const juce::String& name, float defaultValue,
                                     std::function<juce::String (float, int)> valueToText,
                                     std::function<float (const juce::String&)> textToValue);

    /** A choice parameter; its plain value is the choice index. */
    void createChoiceParameter (int index, const juce::String& name, const juce::StringArray& choices, int defaultIndex);

    //==============================================================================
    /** Set from construction and by the first preparation; cleared by every processBlock. Atomic because
        processBlock (audio thread) writes it and setCurrentProgram (message thread) reads it. */
    std::atomic<bool> waitingForFirstBlock { true };

    /** Set by the first state restored into this instance, never cleared. Written and read on host threads. */
    std::atomic<bool> hasRestoredState { false };

    /** Set by a preparation that changes the settings of an earlier one; the next push then passes every value. */
    bool forceParameterPush = false;

    /** IDs of host parameters that mirror values produced by the engine, pushed back once per block. */
    juce::String outputParameterIds[maxOutputParameters];
    int numOutputParameters = 0;

    /** By ParameterIndex: the plain value of each parameter, and the value last passed to the engine. */
    std::atomic<float>* rawParameterValues[maxParameters] {};
    float lastParameterValues[maxParameters] {};
    int numParameters = 0;

    FactoryPreset presets[maxPresets];
    int numPresets = 0;
    int currentPreset = 0;

    /** The engine; set once by the factory function, owned by the product class. */
    BaseDsp* dsp = nullptr;

    juce::AudioProcessorValueTreeState valueTreeState;

    /** By ParameterIndex: the parameter's ID, which is also its name. */
    juce::String parameterIds[maxParameters];

    /** The settings of the last prepareToPlay; 0 before the first. Read by the editor on the message thread. */
    std::atomic<double> preparedSampleRate { 0.0 };
    std::atomic<int> preparedBlockSize { 0 };
    std::atomic<int> preparedNumInputs { 0 };
    std::atomic<int> preparedNumOutputs { 0 };

protected:
    /** A float parameter whose text shows displayMinimum + v · (displayMaximum − displayMinimum) with `decimals`
        decimals in five characters and the suffix, and whose text converts back through the same scale; hosts may
        automate it when `automatable` is set. */
    void createFloatParameter (int index, const juce::String& name, float defaultValue, float displayMinimum,
                               float displayMaximum, const juce::String& suffix, int decimals, bool automatable);

    /** Registers a parameter with valueTreeState and records it at index: its raw value, its plain default as the
        value last passed to the engine, and its ID. The creators end here; so does a product's own parameter. */
    void registerParameter (int index, std::unique_ptr<juce::RangedAudioParameter> parameter, float plainDefault);

private:
    template <typename SampleType>
    void processInPlace (juce::AudioBuffer<SampleType>& buffer);

    template <typename SampleType>
    void bypassInPlace (juce::AudioBuffer<SampleType>& buffer);

    void syncParametersToDsp();

    int clampedPresetIndex (int index) const noexcept;

    void keepCurrentValuesForNaNs (juce::ValueTree& restoredState);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BaseProcessor)
};

} // namespace OVN
