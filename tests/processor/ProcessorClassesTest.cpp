/*
 * Checks what a processor holds before any audio runs: the fields and buses after bare
 * construction, what the factory function adds, who deletes the engine, which bus layouts are
 * accepted and which processor an editor belongs to. The shared fixture builds no processor, so
 * each test picks its own: a bare KX260Processor, one from createPluginFilter, one from
 * makeProcessor around a recording engine, or a small subclass of the base processor. Where a
 * DspLog is used it is declared before the processor, because the engine still writes to it in its
 * destructor.
 */
#include "KX260Dsp.h"
#include "ParameterIndex.h"
#include "ProcessorFixture.h"

using namespace kx260::test;

namespace
{
using Set = juce::AudioChannelSet;

juce::AudioProcessor::BusesLayout layoutOf (const Set& input, const Set& output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}

// One row of a layout table: the sets of the main input and output, and the answer that
// isBusesLayoutSupported must give for them.
struct LayoutCase
{
    Set input, output;
    bool accepted;
};

// A processor with nothing of the product: the framework's own rules.
class FrameworkProcessor final : public OVN::BaseProcessor
{
public:
    // The default is the last of three choices, so its plain value (2) and its normalised value
    // (1) differ and a mix-up of the two shows.
    void createParameters() override { createChoiceParameter (0, "Choice", { "a", "b", "c" }, 2); }
};

class JuceTest : public ::testing::Test
{
protected:
    // As a fixture member it is built before the test body and destroyed after the body's locals,
    // so the message manager outlives every processor made in a test.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
};
} // namespace

TEST_F (JuceTest, NewProcessorStartsEmpty)
{
    // Constructed directly, without createParameters, createPresets or an engine; hence the counts
    // of 0 and the null dsp.
    OVN::KX260Processor processor;

    EXPECT_TRUE (processor.waitingForFirstBlock);
    EXPECT_FALSE (processor.forceParameterPush);
    EXPECT_EQ (processor.currentPreset, 0);
    EXPECT_EQ (processor.numParameters, 0);
    EXPECT_EQ (processor.numPresets, 0);
    EXPECT_EQ (processor.numOutputParameters, 0);
    EXPECT_EQ (processor.dsp, nullptr);
    EXPECT_EQ (processor.preparedSampleRate.load(), 0.0);
    EXPECT_EQ (processor.preparedBlockSize.load(), 0);
    EXPECT_EQ (processor.preparedNumInputs.load(), 0);
    EXPECT_EQ (processor.preparedNumOutputs.load(), 0);

    EXPECT_EQ (processor.getName(), "KX-260");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_TRUE (processor.supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor.getBypassParameter(), nullptr);

    // Asserted, not just expected: getBus returns null for an index beyond the count, and its
    // result is dereferenced below.
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (true, 0)->getCurrentLayout(), Set::stereo());
    EXPECT_EQ (processor.getBus (false, 0)->getCurrentLayout(), Set::stereo());
}

TEST_F (JuceTest, FactoryFunctionBuildsACompleteProcessor)
{
    std::unique_ptr<juce::AudioProcessor> first (createPluginFilter());
    std::unique_ptr<juce::AudioProcessor> second (createPluginFilter());

    auto* processor = dynamic_cast<OVN::KX260Processor*> (first.get());
    ASSERT_NE (processor, nullptr);

    EXPECT_EQ (processor->getNumPrograms(), 16);
    EXPECT_EQ (processor->getParameters().size(), OVN::numParameterIndices);
    EXPECT_NE (dynamic_cast<OVN::KX260Dsp*> (processor->dsp), nullptr);
    // Each processor needs an engine of its own, since each deletes the one it holds. The cast to
    // a reference throws if the second object has another type, where a pointer cast would give
    // null.
    EXPECT_NE (processor->dsp, dynamic_cast<OVN::KX260Processor&> (*second).dsp);
    EXPECT_TRUE (processor->waitingForFirstBlock);
    EXPECT_FALSE (processor->forceParameterPush);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_EQ (processor->preparedSampleRate.load(), 0.0);

    // One child per parameter, in the value-tree state's order of IDs by character code.
    const char* ids[] = { "Bass Cut", "Damper", "EQ 1", "EQ 2", "EQ 3", "Input", "Material",
                          "Mix", "Output", "Plate Mode", "Plate Size", "Power", "Pre Delay" };
    const auto& state = processor->valueTreeState.state;
    EXPECT_EQ (state.getType().toString(), "OK");
    ASSERT_EQ (state.getNumChildren(), 13);

    for (int i = 0; i < 13; ++i)
    {
        EXPECT_EQ (state.getChild (i).getType().toString(), "PARAM");
        EXPECT_EQ (state.getChild (i)["id"].toString(), ids[i]);
    }
}

TEST_F (JuceTest, DestroyingTheProcessorDeletesItsEngineOnce)
{
    DspLog log;
    auto processor = makeProcessor (log);
    EXPECT_EQ (log.destructions, 0);

    // The log outlives the engine, so the count can still be read: 0 afterwards would mean a leak,
    // 2 a double delete.
    processor.reset();
    EXPECT_EQ (log.destructions, 1);
}

TEST_F (JuceTest, ProductAcceptsMonoToMonoMonoToStereoAndStereoToStereo)
{
    const LayoutCase cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::discreteChannels (2), Set::stereo(), true }, // counts, not channel types
        { Set::stereo(), Set::mono(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::mono(), Set::disabled(), false },
        { Set::createLCR(), Set::stereo(), false },
        { Set::stereo(), Set::createLCR(), false },
        { Set::mono(), Set::quadraphonic(), false },
    };

    DspLog log;
    auto processor = makeProcessor (log);

    for (const auto& c : cases)
    {
        const auto layout = layoutOf (c.input, c.output);
        EXPECT_EQ (processor->isBusesLayoutSupported (layout), c.accepted)
            << c.input.getDescription() << " to " << c.output.getDescription();
        // JUCE's wrapper first compares the number of buses and then asks isBusesLayoutSupported.
        // With one bus on each side, as here, both must agree.
        EXPECT_EQ (processor->checkBusesLayoutSupported (layout), c.accepted);
    }

    // An empty bus list is a different case from the disabled input bus in the table. It goes
    // straight to isBusesLayoutSupported, because the wrapper would already refuse the bus count.
    juce::AudioProcessor::BusesLayout noInputBus;
    noInputBus.outputBuses.add (Set::stereo());
    EXPECT_FALSE (processor->isBusesLayoutSupported (noInputBus));

    // Applies a layout rather than asking about it: the channel totals must follow an accepted
    // one, and a refused one must return false.
    ASSERT_TRUE (processor->setBusesLayout (layoutOf (Set::mono(), Set::stereo())));
    EXPECT_EQ (processor->getTotalNumInputChannels(), 1);
    EXPECT_EQ (processor->getTotalNumOutputChannels(), 2);
    EXPECT_FALSE (processor->setBusesLayout (layoutOf (Set::stereo(), Set::mono())));
}

TEST_F (JuceTest, FrameworkAcceptsEqualLayoutsUpToStereo)
{
    // Stricter than the product's rule: the two sets must be equal, so mono to stereo fails. LCR
    // to LCR is equal but has three channels, one too many.
    const LayoutCase cases[] = {
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::mono(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::discreteChannels (2), Set::stereo(), false }, // the sets differ
        { Set::disabled(), Set::stereo(), false },
        { Set::stereo(), Set::disabled(), false },
        { Set::createLCR(), Set::createLCR(), false },
    };

    FrameworkProcessor processor;

    for (const auto& c : cases)
        EXPECT_EQ (processor.isBusesLayoutSupported (layoutOf (c.input, c.output)), c.accepted)
            << c.input.getDescription() << " to " << c.output.getDescription();
}

TEST_F (JuceTest, CreatorsRecordPlainDefaults)
{
    FrameworkProcessor processor;
    processor.createParameters();

    EXPECT_EQ (processor.numParameters, 1);
    EXPECT_EQ (processor.parameterIds[0], "Choice");
    EXPECT_EQ (processor.lastParameterValues[0], 2.0f); // the index, not the normalised 1
    EXPECT_EQ (processor.rawParameterValues[0]->load(), 2.0f);
    // Index 0 and the ID must lead to the same object, since parameters are reached both ways.
    EXPECT_EQ (processor.getParameters()[0], processor.valueTreeState.getParameter ("Choice"));
}

TEST_F (JuceTest, CreatesEditorsOnItself)
{
    DspLog log;
    auto processor = makeProcessor (log);
    // Declared after the processor and so destroyed before it; the editor holds a reference to its
    // processor.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());

    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (&editor->processor, processor.get());
}
