#include "ExpectedPrograms.h"
#include "ParameterIndex.h"
#include "ProcessorFixture.h"

#include <functional>
#include <vector>

using namespace kx260::test;
using namespace OVN;

namespace
{
class ProgramTest : public ProcessorTest
{
protected:
    // Without this block the first selection in each test would be dropped and the parameters
    // would stay at their defaults.
    ProgramTest()
    {
        prepare();
        processBlock();
    }

    /** The normalised value a parameter takes for a normalised program value: choices and Damper snap to steps. */
    float snapped (int index, float value) const
    {
        // The way to plain units snaps to a legal step and the way back gives that step's
        // normalised value. On steps 0, 1 and 2, a value of 0.3 becomes 0.6, snaps to 1 and
        // returns as 0.5.
        auto& p = parameter (index);
        return p.convertTo0to1 (p.convertFrom0to1 (value));
    }

    void expectProgramValues (int program) const
    {
        const auto& wanted = expected::programs[static_cast<std::size_t> (program)];

        for (int index = 0; index < numParameterIndices; ++index)
            EXPECT_EQ (parameter (index).getValue(), snapped (index, wanted.values[static_cast<std::size_t> (index)]))
                << wanted.name << ": " << processor->parameterIds[index];
    }
};

class GestureCount final : private juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureCount (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureCount() override { parameter.removeListener (this); }

    int gestures = 0, values = 0;
    float lastValue = -1.0f;

private:
    void parameterValueChanged (int, float value) override
    {
        ++values;
        lastValue = value;
    }

    void parameterGestureChanged (int, bool) override { ++gestures; }

    juce::AudioProcessorParameter& parameter;
};

/** Counts the processor's announcements of a program change, through which hosts learn of new values. */
class ProgramChangeCount final : private juce::AudioProcessorListener
{
public:
    explicit ProgramChangeCount (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~ProgramChangeCount() override { processor.removeListener (this); }

    int count = 0;

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        count += details.programChanged ? 1 : 0;
    }

    juce::AudioProcessor& processor;
};
} // namespace

TEST_F (ProcessorTest, SixteenProgramsByNameAndValueWithClampedIndices)
{
    ASSERT_EQ (processor->getNumPrograms(), expected::numPrograms);
    EXPECT_EQ (processor->numPresets, expected::numPrograms);

    for (int i = 0; i < expected::numPrograms; ++i)
    {
        const auto& wanted = expected::programs[static_cast<std::size_t> (i)];
        const auto& preset = processor->presets[i];

        EXPECT_EQ (processor->getProgramName (i), wanted.name);
        EXPECT_EQ (preset.number, i);
        ASSERT_EQ (preset.numValues, expected::numProgramValues) << wanted.name;

        // Bit for bit: each value is the 32-bit float of its table entry.
        for (int k = 0; k < expected::numProgramValues; ++k)
            EXPECT_EQ (preset.values[k], wanted.values[static_cast<std::size_t> (k)])
                << wanted.name << ": " << processor->parameterIds[k];
    }

    EXPECT_EQ (processor->getProgramName (4), "Tigh Silver");
    EXPECT_EQ (processor->getProgramName (-3), "Default");
    EXPECT_EQ (processor->getProgramName (40), "Tasty Synth");
    EXPECT_TRUE (processor->presets[16].name.isEmpty());

    processor->changeProgramName (4, "Renamed");
    EXPECT_EQ (processor->getProgramName (4), "Tigh Silver");
}

TEST_F (ProgramTest, SelectingAProgramSetsEveryParameter)
{
    processor->setCurrentProgram (2);

    EXPECT_EQ (processor->getCurrentProgram(), 2);
    expectProgramValues (2);
    // expectProgramValues takes its expectations from the table itself, so a wrong table entry
    // would pass it. These literals pin some entries down.
    EXPECT_EQ (plainValue (damper), 3.0f);
    EXPECT_EQ (parameter (plateMode).getCurrentValueAsText(), "Stereo");
    EXPECT_EQ (plainValue (input), 0.600307f);

    for (int program = 0; program < 16; ++program)
    {
        processor->setCurrentProgram (program);
        EXPECT_EQ (processor->getCurrentProgram(), program);
        expectProgramValues (program);
    }
}

TEST_F (ProgramTest, ProgramValuesSelectTheirPlainSteps)
{
    struct Case
    {
        int program;
        float plateMode, material, damper;
    };

    // Each row is program, plate mode, material and damper in plain steps: program 3 must give 1,
    // 4 and 9. Written out because expectProgramValues uses the parameter's own conversion for its
    // expected values and would not notice an error in it.
    const Case cases[] = {
        { 0, 2, 0, 4 }, { 1, 0, 0, 4 }, { 3, 1, 4, 9 }, { 4, 1, 3, 0 }, { 5, 1, 1, 3 }, { 6, 1, 2, 2 },
        { 8, 1, 3, 6 }, { 11, 2, 5, 3 }, { 12, 1, 1, 1 }, { 13, 0, 1, 3 },
    };

    for (const auto& c : cases)
    {
        processor->setCurrentProgram (c.program);
        EXPECT_EQ (plainValue (plateMode), c.plateMode) << c.program;
        EXPECT_EQ (plainValue (material), c.material) << c.program;
        EXPECT_EQ (plainValue (damper), c.damper) << c.program;
    }
}

TEST_F (ProgramTest, IndicesOutsideTheTableSelectTheNearestProgram)
{
    processor->setCurrentProgram (99);
    EXPECT_EQ (processor->getCurrentProgram(), 15);
    expectProgramValues (15);

    processor->setCurrentProgram (-5);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    expectProgramValues (0);
}

TEST_F (ProgramTest, SelectionNotifiesTheHostWithoutAGestureAndTheEngineFollowsAtTheNextBlock)
{
    GestureCount mixEvents (parameter (mix));
    ProgramChangeCount programChanges (*processor);
    log.clear();
    processor->setCurrentProgram (9);

    EXPECT_EQ (mixEvents.values, 1);
    EXPECT_EQ (mixEvents.gestures, 0);
    EXPECT_EQ (programChanges.count, 1);
    EXPECT_TRUE (log.parameters.empty());

    processBlock();
    ASSERT_FALSE (log.parameters.empty());
    EXPECT_EQ (log.parameters.back().index, mix);
    EXPECT_EQ (log.parameters.back().value, 0.2394f);

    // The host hears the value that the parameter holds: Damper's step 6/9 for the program's 0.66.
    GestureCount damperEvents (parameter (damper));
    processor->setCurrentProgram (8);
    EXPECT_EQ (damperEvents.lastValue, parameter (damper).getValue());
    EXPECT_EQ (parameter (damper).getValue(), parameter (damper).convertTo0to1 (6.0f));
}

// Hosts send a session's last program after its state, while they set the instance up: before the first block,
// selections after a restored state are dropped. A fresh instance takes them, as from a host applying a preset.
TEST_F (ProcessorTest, SelectionsBeforeTheFirstBlockAreDroppedOnlyAfterARestoredState)
{
    DspLog sourceLog;
    const auto source = makeProcessor (sourceLog);
    source->setCurrentProgram (9);
    const auto restoredState = stateOf (*source);
    const auto restoredValues = normalisedValues (*source);

    const auto restore = [this, &restoredState] {
        processor->setStateInformation (restoredState.getData(), static_cast<int> (restoredState.getSize()));
    };
    const auto restoreAnUnusableBlob = [this] {
        const char blob[] = "VC2?\x01\x00\x00\x00x";
        processor->setStateInformation (blob, static_cast<int> (sizeof (blob)));
    };
    const auto select = [this] { processor->setCurrentProgram (7); };
    const auto prepareFirst = [this] { prepare(); };
    const auto process = [this] { prepare(); processBlock(); };

    struct Case
    {
        const char* name;
        std::vector<std::function<void()>> steps;
        bool selected;
    };

    const Case cases[] = {
        { "a new instance", {}, true },
        { "a new, prepared instance", { prepareFirst }, true },
        { "a restored state", { restore }, false },
        { "a restored state and a dropped selection", { restore, select }, false },
        { "a restored state, then the first preparation", { restore, prepareFirst }, false },
        { "a selection, then a restored state", { select, restore }, false },
        { "a restored state, then a block", { restore, process }, true },
        { "a block, then a restored state", { process, restore }, true },
        { "an unusable blob", { restoreAnUnusableBlob }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        log.clear();
        processor = makeProcessor (log);

        for (const auto& step : c.steps)
            step();

        const auto before = normalisedValues (*processor);
        const auto programBefore = processor->getCurrentProgram();
        ProgramChangeCount programChanges (*processor);
        processor->setCurrentProgram (2);
        EXPECT_EQ (programChanges.count, c.selected ? 1 : 0);

        if (c.selected)
        {
            EXPECT_EQ (processor->getCurrentProgram(), 2);
            EXPECT_EQ (plainValue (damper), 3.0f);
            EXPECT_EQ (parameter (input).getValue(), 0.600307f);
        }
        else
        {
            EXPECT_EQ (processor->getCurrentProgram(), programBefore);
            EXPECT_EQ (normalisedValues (*processor), before);
            EXPECT_EQ (normalisedValues (*processor), restoredValues);
        }
    }
}

TEST_F (ProgramTest, AProgramSavedAndRestoredKeepsItsValuesButNotItsNumber)
{
    processor->setCurrentProgram (9);
    const auto state = stateOf (*processor);

    DspLog otherLog;
    auto other = makeProcessor (otherLog);
    other->setStateInformation (state.getData(), static_cast<int> (state.getSize()));

    EXPECT_EQ (normalisedValues (*other), normalisedValues (*processor));
    // The state text holds parameters and no program number, so the other processor has program
    // 9's values but still reports 0.
    EXPECT_EQ (other->getCurrentProgram(), 0);
    EXPECT_EQ (parameterOf (*other, mix).getValue(), 0.2394f);
}
