/*
 * Builds the processor under test and gives tests short ways to read, set and run it.
 * makeProcessor puts a processor around a RecordingDsp that writes to the caller's log; the
 * fixture's methods then work on that processor and its buffers. Call prepare before processBlock,
 * as it sizes the buffer, and setLayout before prepare, which takes the channel counts from the
 * current layout.
 */
#include "ProcessorFixture.h"

#include "ParameterIndex.h"

namespace kx260::test
{

std::unique_ptr<OVN::KX260Processor> makeProcessor (DspLog& log)
{
    auto processor = std::make_unique<OVN::KX260Processor>();
    // The processor owns and deletes the engine, which only refers to the log; the log must
    // therefore outlive the processor.
    processor->dsp = new RecordingDsp (log);
    processor->createParameters();
    // Comes after the parameters exist: the value-tree state then adds a child for each of them to
    // the new, empty tree.
    processor->valueTreeState.state = juce::ValueTree ("OK");
    processor->createPresets();
    return processor;
}

juce::RangedAudioParameter& parameterOf (const OVN::BaseProcessor& processor, int index)
{
    auto* parameter = processor.valueTreeState.getParameter (processor.parameterIds[index]);
    EXPECT_NE (parameter, nullptr) << "no parameter at index " << index;
    return *parameter;
}

std::vector<float> normalisedValues (const OVN::BaseProcessor& processor)
{
    std::vector<float> values;

    for (int index = 0; index < processor.numParameters; ++index)
        values.push_back (parameterOf (processor, index).getValue());

    return values;
}

juce::MemoryBlock stateOf (OVN::BaseProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

float ProcessorTest::plainValue (int index) const { return processor->rawParameterValues[index]->load(); }

void ProcessorTest::setPlainValue (int index, float plain)
{
    auto& p = parameter (index);
    p.setValueNotifyingHost (p.convertTo0to1 (plain));
}

void ProcessorTest::prepare (double sampleRate, int maximumBlockSize)
{
    processor->setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    processor->prepareToPlay (sampleRate, maximumBlockSize);
    // Input and output share one buffer, so it needs the larger count: 1 in and 2 out takes 2
    // channels.
    buffer.setSize (std::max (processor->getTotalNumInputChannels(), processor->getTotalNumOutputChannels()),
                    maximumBlockSize);
    buffer.clear();
}

void ProcessorTest::setLayout (int numInputs, int numOutputs)
{
    const auto set = [] (int numChannels) { return juce::AudioChannelSet::canonicalChannelSet (numChannels); };

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set (numInputs));
    layout.outputBuses.add (set (numOutputs));
    ASSERT_TRUE (processor->setBusesLayout (layout));
}

void ProcessorTest::processBlock() { processor->processBlock (buffer, midi); }

} // namespace kx260::test
