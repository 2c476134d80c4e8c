/*
 * Drives the processor through preparation, processing and bypass and compares what reaches the
 * engine with what should. A recording engine writes its calls into the fixture's log, so most
 * checks set values, run a block and read the log, clearing it in between to look at one step
 * alone. Values are expected in index order: those that differ from what the engine already has,
 * or the whole set after a preparation with changed settings. Further tests cover buffers,
 * latency, gestures, output parameters, the hook after each value and allocations on the audio
 * path.
 */
#include "AllocationCounter.h"
#include "ParameterIndex.h"
#include "ProcessorFixture.h"

#include <cmath>
#include <limits>

using namespace kx260::test;
using namespace OVN;

namespace
{
using Parameter = DspLog::Parameter;
using Parameters = std::vector<Parameter>;

/** Records what a parameter tells its listeners: "begin", "end" and the values set. */
class ParameterEvents final : private juce::AudioProcessorParameter::Listener
{
public:
    // Listens for exactly as long as this object lives, so the parameter has to outlive it.
    explicit ParameterEvents (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~ParameterEvents() override { parameter.removeListener (this); }

    juce::StringArray events;

private:
    // The value is stored as text. The tests use 0.25 and 0.75, which a float holds exactly, so no
    // rounding digits appear in the expected strings.
    void parameterValueChanged (int, float value) override { events.add (juce::String (value)); }
    void parameterGestureChanged (int, bool starting) override { events.add (starting ? "begin" : "end"); }

    juce::AudioProcessorParameter& parameter;
};

// Counts only notifications that report a changed latency, so other changes to the processor leave
// the number alone.
class LatencyChanges final : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.latencyChanged)
            ++count;
    }

    int count = 0;
};

/** A product of the framework other than the plate, to show the hook after each pushed value. */
class HookedProcessor final : public BaseProcessor
{
public:
    void createParameters() override
    {
        // With three choices, the normalised value 1 becomes choice number 2.
        createChoiceParameter (0, "Choice", { "a", "b", "c" }, 0);
        createCustomFloatParameter (
            1, "Float", 0.5f, [] (float v, int) { return juce::String (v); },
            [] (const juce::String& text) { return text.getFloatValue(); });
    }

    // Stores the same pairs as the engine's log, so both lists can be compared directly, order
    // included.
    void dspParameterChanged (int index, float value) override { hooked.push_back ({ index, value }); }

    Parameters hooked;
};

// Gives each sample a value of its own that is never 0: the first channel starts at 1, the second
// at 2, rising by 1/1024 per sample. Silenced, swapped or shifted samples therefore all show up.
template <typename SampleType>
void fill (juce::AudioBuffer<SampleType>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, static_cast<SampleType> (1 + channel) + static_cast<SampleType> (i) / 1024);
}
} // namespace

TEST_F (ProcessorTest, FirstPreparationRecordsTheSettingsAndForcesNothing)
{
    setLayout (1, 2);
    // Set to false beforehand so that the check below proves the preparation itself turns it on.
    processor->waitingForFirstBlock = false;
    prepare (44100.0, 256);

    EXPECT_TRUE (processor->waitingForFirstBlock);
    EXPECT_FALSE (processor->forceParameterPush);
    EXPECT_EQ (processor->preparedSampleRate.load(), 44100.0);
    EXPECT_EQ (processor->preparedBlockSize.load(), 256);
    EXPECT_EQ (processor->preparedNumInputs.load(), 1);
    EXPECT_EQ (processor->preparedNumOutputs.load(), 2);

    ASSERT_EQ (log.prepares.size(), 1u);
    EXPECT_EQ (log.prepares[0].sampleRate, 44100.0);
    EXPECT_EQ (log.prepares[0].maximumBlockSize, 256);
    EXPECT_EQ (log.prepares[0].numInputs, 1);
    EXPECT_EQ (log.prepares[0].numOutputs, 2);

    // The engine starts from the defaults, so the first block passes only what differs from them.
    setPlainValue (mix, 0.5f);
    // Set after the mix but expected before it, because values are passed in index order and not
    // in the order they were changed.
    setPlainValue (damper, 7.0f);
    processBlock();

    EXPECT_EQ (log.parameters, (Parameters { { damper, 7.0f }, { mix, 0.5f } }));
    EXPECT_FALSE (processor->waitingForFirstBlock);
}

// The state comes from a second processor with its own log, so this log holds only what the
// restored one passes on. Two values were moved away from their defaults, and just these two may
// arrive.
TEST_F (ProcessorTest, FirstBlockAfterARestorePassesTheRestoredValuesThatDifferFromTheDefaults)
{
    DspLog otherLog;
    auto other = makeProcessor (otherLog);
    parameterOf (*other, eq1).setValueNotifyingHost (0.7f);
    parameterOf (*other, mix).setValueNotifyingHost (0.3f);
    const auto state = stateOf (*other);

    processor->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    prepare();
    processBlock();

    EXPECT_EQ (log.parameters, (Parameters { { eq1, 0.7f }, { mix, 0.3f } }));
}

// The first preparation and block bring the engine up to date; the second preparation is the one
// under test. The sample rate is compared with a tolerance: one unit in the last place counts as
// unchanged, a millihertz does not.
TEST_F (ProcessorTest, APreparationWithChangedSettingsPushesEveryValue)
{
    struct Case
    {
        const char* change;
        int numInputs, numOutputs;
        double sampleRate;
        int blockSize;
        int newInputs, newOutputs;
        bool forced;
    };

    const Case cases[] = {
        { "nothing", 2, 2, 48000.0, 64, 2, 2, false },
        { "rate by one unit in the last place", 2, 2, std::nextafter (48000.0, 1.0e9), 64, 2, 2, false },
        { "rate", 2, 2, 44100.0, 64, 2, 2, true },
        { "rate by a millihertz", 2, 2, 48000.001, 64, 2, 2, true },
        { "block size", 2, 2, 48000.0, 128, 2, 2, true },
        { "one input more", 1, 2, 48000.0, 64, 2, 2, true },
        { "one output more", 1, 1, 48000.0, 64, 1, 2, true },
    };

    for (const auto& c : cases)
    {
        // The old processor goes first, so nothing its destruction might log remains for the new
        // case.
        processor.reset();
        log.clear();
        processor = makeProcessor (log);
        // Moves one value off its default, so a forced push has to pass the current value and not
        // the default. The first block delivers it, and without a forced push it must not be sent
        // again.
        setPlainValue (material, 3.0f);

        setLayout (c.numInputs, c.numOutputs);
        prepare (48000.0, 64);
        processBlock();
        log.clear();

        setLayout (c.newInputs, c.newOutputs);
        prepare (c.sampleRate, c.blockSize);
        // The preparation only sets the flag; the next block does the push and takes the flag
        // back.
        EXPECT_EQ (processor->forceParameterPush, c.forced) << c.change;
        // The first block has already run, so a further preparation does not bring the waiting
        // state back, even with changed settings.
        EXPECT_FALSE (processor->waitingForFirstBlock) << c.change;

        processBlock();
        EXPECT_FALSE (processor->forceParameterPush) << c.change;

        Parameters expected;

        // A forced push passes each parameter once in index order, whether or not it has changed.
        if (c.forced)
            for (int i = 0; i < numParameterIndices; ++i)
                expected.push_back ({ i, plainValue (i) });

        EXPECT_EQ (log.parameters, expected) << c.change;

        // The push happens once: a further block with nothing moved passes nothing.
        log.clear();
        processBlock();
        EXPECT_TRUE (log.parameters.empty()) << c.change;
    }
}

// Each value is compared with the last one passed on, not with that of the previous block. From
// 0.5, 0.50005 is too close but 0.5001 goes through and becomes the new reference. 0.50014 and
// 0.50018 are then held back, and 0.50022 is 0.00012 away and passes. Compared block by block,
// such small steps would never get through.
TEST_F (ProcessorTest, SmallStepsReachTheEngineOnceTheyAddUpToTheThreshold)
{
    prepare();
    processBlock();

    const auto valuePassedAfterMovingTo = [this] (float value)
    {
        log.clear();
        setPlainValue (mix, value);
        processBlock();
        return log.parameters;
    };

    EXPECT_EQ (valuePassedAfterMovingTo (0.5f), (Parameters { { mix, 0.5f } }));
    EXPECT_EQ (valuePassedAfterMovingTo (0.50005f), Parameters {});
    EXPECT_EQ (valuePassedAfterMovingTo (0.5001f), (Parameters { { mix, 0.5001f } }));
    EXPECT_EQ (valuePassedAfterMovingTo (0.50014f), Parameters {});
    EXPECT_EQ (valuePassedAfterMovingTo (0.50018f), Parameters {});
    EXPECT_EQ (valuePassedAfterMovingTo (0.50022f), (Parameters { { mix, 0.50022f } }));
    EXPECT_EQ (processor->lastParameterValues[mix], 0.50022f);
}

TEST_F (ProcessorTest, ProcessBlockRunsTheEngineInPlaceInBothPrecisions)
{
    prepare (48000.0, 64);

    // Fewer samples than prepared for, so the engine has to be given the length of the buffer and
    // not the prepared size.
    juce::AudioBuffer<float> floats (2, 17);
    floats.clear();
    processor->processBlock (floats, midi);

    juce::AudioBuffer<double> doubles (2, 64);
    processor->processBlock (doubles, midi);

    ASSERT_EQ (log.processes.size(), 2u);
    EXPECT_EQ (log.processes[0].call, DspLog::Call::processFloat);
    EXPECT_EQ (log.processes[0].numSamples, 17);
    // Equal input and output pointers show that the engine works in place. Asking for write
    // pointers here would itself remove the cleared mark that is checked below.
    EXPECT_EQ (log.processes[0].inputs, floats.getArrayOfReadPointers());
    EXPECT_EQ (log.processes[0].outputs, floats.getArrayOfReadPointers());
    EXPECT_FALSE (floats.hasBeenCleared()); // the engine may have written into it

    EXPECT_EQ (log.processes[1].call, DspLog::Call::processDouble);
    EXPECT_EQ (log.processes[1].numSamples, 64);
    EXPECT_EQ (log.processes[1].inputs, doubles.getArrayOfReadPointers());
    EXPECT_EQ (log.processes[1].outputs, doubles.getArrayOfReadPointers());
}

// Channels that exist as inputs keep their samples, and the remaining outputs become 0: with one
// input and two outputs the second channel is silenced, with two of each nothing changes.
TEST_F (ProcessorTest, BypassKeepsTheInputChannelsAndSilencesTheOthers)
{
    struct Case
    {
        int numInputs, numOutputs;
        bool doublePrecision;
    };

    const Case cases[] = { { 1, 2, false }, { 1, 2, true }, { 2, 2, false }, { 2, 2, true }, { 1, 1, false } };

    const auto check = [this] (auto& audio, const Case& c)
    {
        fill (audio);
        const auto original = audio;
        processor->processBlockBypassed (audio, midi);

        for (int channel = 0; channel < audio.getNumChannels(); ++channel)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                ASSERT_EQ (audio.getSample (channel, i), channel < c.numInputs ? original.getSample (channel, i) : 0)
                    << c.numInputs << " in, " << c.numOutputs << " out, channel " << channel;
    };

    for (const auto& c : cases)
    {
        setLayout (c.numInputs, c.numOutputs);
        prepare();
        log.clear();

        if (c.doublePrecision)
        {
            juce::AudioBuffer<double> audio (c.numOutputs, 64);
            check (audio, c);
        }
        else
        {
            check (buffer, c);
        }

        // Without latency the processor does the bypass by itself. It calls neither the engine nor
        // the parameter push, and the first block is still to come.
        EXPECT_TRUE (log.processes.empty());
        EXPECT_TRUE (log.parameters.empty());
        EXPECT_TRUE (processor->waitingForFirstBlock);
    }
}

TEST_F (ProcessorTest, BypassWritesNothingIntoABufferMarkedCleared)
{
    setLayout (1, 2);
    prepare();

    // Fetched before the clear, as asking for a write pointer removes the buffer's cleared mark.
    auto* secondChannel = buffer.getWritePointer (1);
    buffer.clear();
    secondChannel[0] = 0.5f; // behind the buffer's back: it still reports itself cleared

    processor->processBlockBypassed (buffer, midi);

    EXPECT_TRUE (buffer.hasBeenCleared());
    // The second channel has no input and would normally be silenced. The mark says it is silent
    // already, so the value must survive.
    EXPECT_EQ (secondChannel[0], 0.5f);
}

// With latency reported, bypass goes to the engine, in both precisions and in place. Preparing
// twice with the same latency tells listeners only once.
TEST_F (ProcessorTest, AnEngineWithLatencyBypassesItselfAndTheHostHearsOfTheLatency)
{
    LatencyChanges latencyChanges;
    processor->addListener (&latencyChanges);

    log.latencyToReport = 32;
    prepare();
    prepare();
    EXPECT_EQ (processor->getLatencySamples(), 32);
    EXPECT_EQ (latencyChanges.count, 1);

    juce::AudioBuffer<double> doubles (2, 64);
    processor->processBlockBypassed (buffer, midi);
    processor->processBlockBypassed (doubles, midi);

    ASSERT_EQ (log.processes.size(), 2u);
    EXPECT_EQ (log.processes[0].call, DspLog::Call::bypassedFloat);
    EXPECT_EQ (log.processes[0].inputs, buffer.getArrayOfReadPointers());
    EXPECT_EQ (log.processes[0].outputs, buffer.getArrayOfReadPointers());
    EXPECT_EQ (log.processes[1].call, DspLog::Call::bypassedDouble);
    EXPECT_EQ (log.processes[1].numSamples, 64);
    // Bypassing through the engine passes no parameter values either.
    EXPECT_TRUE (log.parameters.empty());

    // The listener is a local object and the processor lives on after the test body, so it must be
    // taken off the list first.
    processor->removeListener (&latencyChanges);
}

// Bypass passes nothing on and does not take the change as delivered, so the next normal block
// still finds the difference.
TEST_F (ProcessorTest, ValuesMovedWhileBypassedReachTheEngineAtTheNextProcessedBlock)
{
    prepare();
    processBlock();
    log.clear();

    setPlainValue (mix, 0.4f);
    processor->processBlockBypassed (buffer, midi);
    EXPECT_TRUE (log.parameters.empty());

    processBlock();
    EXPECT_EQ (log.parameters, (Parameters { { mix, 0.4f } }));
}

TEST_F (ProcessorTest, OutputParametersMirrorTheEngineOncePerBlock)
{
    // Links the engine's first output value to a parameter by its id; the count tells the
    // processor how many such entries to read.
    processor->outputParameterIds[0] = "Mix";
    processor->numOutputParameters = 1;
    log.outputParameterValue = 0.25;
    prepare();

    // Attached after the preparation, so the list holds only what the block itself causes. The new
    // value must come as one complete gesture.
    ParameterEvents events (parameter (mix));
    processBlock();

    EXPECT_EQ (log.outputParameterCalls, 1);
    EXPECT_EQ (parameter (mix).getValue(), 0.25f);
    EXPECT_EQ (events.events, (juce::StringArray { "begin", "0.25", "end" }));
}

TEST_F (ProcessorTest, SetParameterValueIsOneCompleteGesture)
{
    ParameterEvents events (parameter (eq2));
    processor->setParameterValue (eq2, 0.75f);

    EXPECT_EQ (events.events, (juce::StringArray { "begin", "0.75", "end" }));
    EXPECT_EQ (plainValue (eq2), 0.75f);
}

TEST_F (ProcessorTest, TheHookFollowsEachValuePassedToTheEngine)
{
    HookedProcessor hooked;
    // The test owns this engine and deletes it after the last block. It writes to the fixture's
    // log, while the fixture's own processor is not run here.
    hooked.dsp = new RecordingDsp (log);
    hooked.createParameters();
    hooked.valueTreeState.state = juce::ValueTree ("OK");

    hooked.prepareToPlay (48000.0, 64);
    parameterOf (hooked, 0).setValueNotifyingHost (1.0f);
    parameterOf (hooked, 1).setValueNotifyingHost (0.25f);
    hooked.processBlock (buffer, midi);
    delete hooked.dsp;

    // The choice arrives as its number, 2, and the float unscaled. The hook must have seen the
    // same pairs in the same order.
    EXPECT_EQ (log.parameters, (Parameters { { 0, 2.0f }, { 1, 0.25f } }));
    EXPECT_EQ (hooked.hooked, log.parameters);
}

TEST_F (ProcessorTest, TheAudioPathAllocatesNothing)
{
    // One full round before counting, so that anything set up on first use is already in place.
    prepare();
    processBlock();
    juce::AudioBuffer<double> doubles (2, 64);

    for (int i = 0; i < numParameterIndices; ++i)
        parameter (i).setValueNotifyingHost (0.9f);

    prepare (48000.0, 32); // forces the next push of all values
    log.clear();

    {
        // Counts only within this block, which runs processing and bypass in both precisions.
        AllocationCounter counter;
        processBlock();
        processor->processBlock (doubles, midi);
        processor->processBlockBypassed (buffer, midi);
        processor->processBlockBypassed (doubles, midi);
        EXPECT_EQ (counter.allocations(), 0u);
    }

    // Shows that the full push did happen while counting; without it, zero allocations would say
    // nothing about that path.
    EXPECT_EQ (log.parameters.size(), static_cast<size_t> (numParameterIndices));
}
