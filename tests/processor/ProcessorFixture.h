#pragma once

#include "KX260Processor.h"
#include "RecordingDsp.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace kx260::test
{

/** The product processor built in the factory function's order, around a recording engine. */
std::unique_ptr<OVN::KX260Processor> makeProcessor (DspLog& log);

/** The parameter at a ParameterIndex, found by its ID as the editor finds it. */
juce::RangedAudioParameter& parameterOf (const OVN::BaseProcessor& processor, int index);

/** The normalised values of all parameters, by index. */
std::vector<float> normalisedValues (const OVN::BaseProcessor& processor);

juce::MemoryBlock stateOf (OVN::BaseProcessor& processor);

/** A message manager (the value-tree state runs a timer) and a processor around a recording engine. */
class ProcessorTest : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& parameter (int index) const { return parameterOf (*processor, index); }

    /** The raw (plain) value that the next block pushes. */
    float plainValue (int index) const;
    void setPlainValue (int index, float plainValue);

    /** Tells the processor the rate and block size, as a host binding does, then prepares it; sizes the buffer. */
    void prepare (double sampleRate = 48000.0, int maximumBlockSize = 64);

    /** Switches the main buses to numInputs in and numOutputs out; the layout must be accepted. */
    void setLayout (int numInputs, int numOutputs);

    void processBlock();

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    DspLog log;
    std::unique_ptr<OVN::KX260Processor> processor = makeProcessor (log);
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};

} // namespace kx260::test
