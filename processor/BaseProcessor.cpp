#include "BaseProcessor.h"

#include "ApproximatelyEqual.h"
#include "ParameterValueText.h"
#include "StateBlob.h"

#include <cmath>

namespace OVN
{

namespace
{
// The smallest change of a value that reaches the engine; smaller steps accumulate until they add up to it.
constexpr float pushThreshold = 1.0e-4f;
} // namespace

// The null argument means that parameter changes have no undo manager. Parameters cannot be
// created here, because createParameters is pure virtual and the derived object does not exist
// yet.
BaseProcessor::BaseProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      valueTreeState (*this, nullptr)
{
}

BaseProcessor::~BaseProcessor() = default;

const juce::String BaseProcessor::getName() const { return JucePlugin_Name; }

//==============================================================================
void BaseProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const auto numInputs = getTotalNumInputChannels();
    const auto numOutputs = getTotalNumOutputChannels();
    // Read before the stores below overwrite it; the comparisons need the settings of the previous
    // preparation.
    const auto previousSampleRate = preparedSampleRate.load();

    // Exactly 0 only before the first preparation, which forces nothing: the engine starts from the defaults,
    // which are also the values last passed.
    if (previousSampleRate == 0.0)
        waitingForFirstBlock = true;
    else if (! approximatelyEqual (previousSampleRate, sampleRate)
             || maximumExpectedSamplesPerBlock != preparedBlockSize.load()
             || numInputs != preparedNumInputs.load()
             || numOutputs != preparedNumOutputs.load())
        forceParameterPush = true;

    preparedSampleRate.store (sampleRate);
    preparedBlockSize.store (maximumExpectedSamplesPerBlock);
    preparedNumInputs.store (numInputs);
    preparedNumOutputs.store (numOutputs);

    // dsp is used without a null check, so the engine must be set before the first preparation.
    dsp->prepare (sampleRate, maximumExpectedSamplesPerBlock, numInputs, numOutputs);

    // Read after prepare, so that a latency the engine sets there is reported at once.
    // bypassInPlace later chooses its path by this reported value.
    if (dsp->latencySamples != getLatencySamples())
        setLatencySamples (dsp->latencySamples);
}

void BaseProcessor::releaseResources() {}

void BaseProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) { processInPlace (buffer); }
void BaseProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&) { processInPlace (buffer); }

void BaseProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    bypassInPlace (buffer);
}

void BaseProcessor::processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    bypassInPlace (buffer);
}

// Input and output are the same channel pointers, so the engine must cope with writing over its
// input. Parameters are synced first, so that a change applies to the whole of this block.
template <typename SampleType>
void BaseProcessor::processInPlace (juce::AudioBuffer<SampleType>& buffer)
{
    // Relaxed order is enough, since no other data is published through this flag.
    waitingForFirstBlock.store (false, std::memory_order_relaxed);
    syncParametersToDsp();

    auto* const* channels = buffer.getArrayOfWritePointers();
    dsp->process (buffer.getNumSamples(), channels, channels);
}

// Neither path syncs parameters or clears waitingForFirstBlock: changes made during bypass reach
// the engine with the next processBlock.
template <typename SampleType>
void BaseProcessor::bypassInPlace (juce::AudioBuffer<SampleType>& buffer)
{
    // An engine with latency delays the dry signal itself, so that bypass keeps the timing.
    if (getLatencySamples() != 0)
    {
        auto* const* channels = buffer.getArrayOfWritePointers();
        dsp->processBypassed (buffer.getNumSamples(), channels, channels);
        return;
    }

    // The channels of the main input carry the input through; the outputs beyond them fall silent.
    if (buffer.hasBeenCleared())
        return;

    // Limited to the channels that the buffer really has. With one main input and two outputs,
    // channel 1 is cleared; with two of each, the loop does not run.
    const auto endChannel = std::min (getTotalNumOutputChannels(), buffer.getNumChannels());

    for (auto channel = getMainBusNumInputChannels(); channel < endChannel; ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

// Compares with the value last pushed, not the value of the previous block, so slow movements are
// not lost. From 0.5, a rise of 0.00006 per block is skipped in the first block and pushed in the
// second, where the difference is 0.00012. A choice parameter holds its index, so each change of
// it is at least 1 and passes the threshold.
void BaseProcessor::syncParametersToDsp()
{
    for (int i = 0; i < numParameters; ++i)
    {
        const auto value = rawParameterValues[i]->load (std::memory_order_relaxed);

        // A NaN fails the comparison, so it reaches the engine only when every value is pushed.
        if (std::abs (lastParameterValues[i] - value) >= pushThreshold || forceParameterPush)
        {
            lastParameterValues[i] = value;
            dsp->setParameter (i, value);
            // Called after setParameter, so that an override finds the engine already holding the
            // new value.
            dspParameterChanged (i, value);
        }
    }

    // Cleared only after the loop, because each index tests it.
    forceParameterPush = false;

    for (int j = 0; j < numOutputParameters; ++j)
    {
        // Read before this block is processed, so the host sees what the engine held after earlier
        // work. setValueNotifyingHost expects a normalised value, so the engine must deliver 0 to
        // 1.
        const auto value = static_cast<float> (dsp->getOutputParameterValue (j));

        if (auto* parameter = valueTreeState.getParameter (outputParameterIds[j]))
        {
            // The gesture and the notification are sent in every block, whether or not the value
            // changed. An ID that names no parameter is skipped.
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (value);
            parameter->endChangeGesture();
        }
    }
}

//==============================================================================
bool BaseProcessor::supportsDoublePrecisionProcessing() const { return true; }
double BaseProcessor::getTailLengthSeconds() const { return 0.0; }
bool BaseProcessor::acceptsMidi() const { return false; }
bool BaseProcessor::producesMidi() const { return false; }

bool BaseProcessor::hasEditor() const { return true; }
// A generic editor built from the parameter list, for a product that does not override this; the
// caller takes ownership.
juce::AudioProcessorEditor* BaseProcessor::createEditor() { return new juce::GenericAudioProcessorEditor (*this); }

bool BaseProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    const auto output = layouts.getMainOutputChannelSet();

    if (input.isDisabled() || output.isDisabled() || input.size() > 2 || output.size() > 2)
        return false;

    // Accepts mono to mono and stereo to stereo, but not mono to stereo; a product that wants that
    // overrides this rule.
    return input == output;
}

//==============================================================================
int BaseProcessor::getNumPrograms() { return numPresets; }
// The program last applied by setCurrentProgram; restoring a state does not change it.
int BaseProcessor::getCurrentProgram() { return currentPreset; }

void BaseProcessor::setCurrentProgram (int index)
{
    // Hosts select the session's last program while they set an instance up, after its state: that selection
    // must not overwrite the state. A fresh instance takes the program, as a host that applies a preset expects.
    if (waitingForFirstBlock && hasRestoredState)
        return;

    currentPreset = clampedPresetIndex (index);
    const auto& preset = presets[currentPreset];

    // Each value as its parameter holds it, on its step: the host is told what the parameter then reports, not a
    // value between two steps (0.44 where Damper holds 4/9).
    for (int k = 0; k < preset.numValues; ++k)
        if (auto* parameter = valueTreeState.getParameter (parameterIds[k]))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (parameter->convertFrom0to1 (preset.values[k])));

    // The VST3 wrapper passes each value to the host at once only on the plug-in's message thread; from other
    // threads the values reach the controller with the next block, and the host's parameters not at all. A program
    // change makes the wrapper ask the host to read every value again.
    updateHostDisplay (ChangeDetails().withProgramChanged (true));
}

const juce::String BaseProcessor::getProgramName (int index) { return presets[clampedPresetIndex (index)].name; }

void BaseProcessor::changeProgramName (int, const juce::String&) {}

// With 5 programs, index 7 gives 4 and index -1 gives 0. The inner max keeps the upper limit at 0
// when there are no programs, so the result is still a valid slot of presets.
int BaseProcessor::clampedPresetIndex (int index) const noexcept
{
    return juce::jlimit (0, std::max (numPresets - 1, 0), index);
}

//==============================================================================
void BaseProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // copyState first brings the tree up to date with the current parameter values. Without a
    // valid tree there is no XML element, and destData stays untouched.
    if (const auto element = valueTreeState.copyState().createXml())
        StateBlob::write (*element, destData);
}

void BaseProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto element = StateBlob::read (data, sizeInBytes);

    if (element == nullptr || ! element->hasTagName (valueTreeState.state.getType()))
        return;

    auto restored = juce::ValueTree::fromXml (*element);
    keepCurrentValuesForNaNs (restored);

    // The value-tree state re-attaches its parameters to the new children: each takes the value of the child
    // with its ID, or its default (and a new child) when there is none; unknown children stay.
    valueTreeState.replaceState (restored);
    hasRestoredState = true;
}

void BaseProcessor::keepCurrentValuesForNaNs (juce::ValueTree& restoredState)
{
    // The toolkit reads "nan" as a NaN, which a float parameter keeps and a choice turns into an arbitrary index;
    // infinities and other far values it limits to the range. A NaN is no value, so the parameter keeps its own.
    static const juce::Identifier idProperty ("id");
    static const juce::Identifier valueProperty ("value");

    // child is a copy of a handle, not of the data: setting a property on it changes restoredState
    // itself.
    for (auto child : restoredState)
    {
        if (! (child.hasProperty (valueProperty) && std::isnan (static_cast<float> (child[valueProperty]))))
            continue;

        // The raw value is the plain one, which is also what the tree stores, so no conversion is
        // needed. A child whose ID names no parameter is left alone.
        if (const auto* current = valueTreeState.getRawParameterValue (child[idProperty].toString()))
            child.setProperty (valueProperty, current->load(), nullptr);
    }
}

//==============================================================================
void BaseProcessor::dspParameterChanged (int, float) {}

void BaseProcessor::createPresets() {}

void BaseProcessor::setParameterValue (int index, float value)
{
    if (auto* parameter = valueTreeState.getParameter (parameterIds[index]))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (value);
        parameter->endChangeGesture();
    }
}

//==============================================================================
void BaseProcessor::registerParameter (int index, std::unique_ptr<juce::RangedAudioParameter> parameter, float plainDefault)
{
    jassert (juce::isPositiveAndBelow (index, maxParameters));

    // Copied now, because parameter is empty once it has been moved into the value-tree state.
    const auto id = parameter->paramID;
    [[maybe_unused]] const auto* added = valueTreeState.createAndAddParameter (std::move (parameter));
    jassert (added != nullptr); // each ID once

    rawParameterValues[index] = valueTreeState.getRawParameterValue (id);
    // Starting from the default means that the first sync passes only values that differ from it,
    // so plainDefault must match what the engine starts with.
    lastParameterValues[index] = plainDefault;
    parameterIds[index] = id;
    // Counts registrations, while the sync loop reads indices 0 to numParameters - 1. A skipped
    // index would leave a null pointer in that range, and a reused one would overwrite an entry.
    ++numParameters;
}

void BaseProcessor::addFloatParameter (int index, const juce::String& name, float defaultValue,
                                       const juce::AudioParameterFloatAttributes& attributes)
{
    // The name doubles as the ID under which states are saved, so renaming a parameter detaches it
    // from values saved earlier.
    registerParameter (index,
                       std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { name, parameterVersionHint },
                                                                    name,
                                                                    juce::NormalisableRange<float> (0.0f, 1.0f),
                                                                    defaultValue,
                                                                    attributes),
                       defaultValue);
}

void BaseProcessor::createCustomFloatParameter (int index, const juce::String& name, float defaultValue,
                                                std::function<juce::String (float, int)> valueToText,
                                                std::function<float (const juce::String&)> textToValue)
{
    addFloatParameter (index, name, defaultValue,
                       juce::AudioParameterFloatAttributes()
                           .withStringFromValueFunction (std::move (valueToText))
                           .withValueFromStringFunction (std::move (textToValue)));
}

// The display range affects only the texts. With a range of -60 to 0, the value 0.5 reads as -30,
// yet the engine still receives 0.5.
void BaseProcessor::createFloatParameter (int index, const juce::String& name, float defaultValue,
                                          float displayMinimum, float displayMaximum, const juce::String& suffix,
                                          int decimals, bool automatable)
{
    addFloatParameter (index, name, defaultValue,
                       juce::AudioParameterFloatAttributes()
                           .withStringFromValueFunction (scaledValueToText (displayMinimum, displayMaximum, decimals, suffix))
                           .withValueFromStringFunction (textToScaledValue (displayMinimum, displayMaximum))
                           .withAutomatable (automatable));
}

// The engine receives the plain index, while hosts and presets use the normalised value: with 5
// choices, index 2 corresponds to 2 / 4 = 0.5.
void BaseProcessor::createChoiceParameter (int index, const juce::String& name, const juce::StringArray& choices,
                                           int defaultIndex)
{
    registerParameter (index,
                       std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { name, parameterVersionHint },
                                                                     name,
                                                                     choices,
                                                                     defaultIndex),
                       static_cast<float> (defaultIndex));
}

} // namespace OVN
