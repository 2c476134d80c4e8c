/*
 * Calls the editor's timer callback by hand and checks what the needle and a lamp take from the
 * engine's meter values. Each test sets a value, runs one callback and looks at the widget, so no
 * test waits for a real timer. Meter index 0 drives the needle and index 1 the lamp.
 */
#include "EditorTestSupport.h"

#include "widgets/ImageMeter.h"

namespace OVN::test
{
namespace
{
/** An engine whose meter values the test sets. */
class MeterEngine : public BaseDsp
{
public:
    void prepare (double, int, int, int) override {}
    void setParameter (int, float) override {}
    void process (int, float* const*, float* const*) override {}
    void process (int, double* const*, double* const*) override {}
    void processBypassed (int, float* const*, float* const*) override {}
    void processBypassed (int, double* const*, double* const*) override {}
    double getMeterValue (int meterIndex) override { return values[meterIndex]; }
    double getOutputParameterValue (int) override { return 0.0; }

    double values[2] {};
};

/** The editor's timer reads the engine that the test gives the processor in place of its own. */
class MeterTimerTest : public EditorTest
{
protected:
    // The engine is declared before productEngine, so it is already built when the processor
    // receives its address.
    MeterTimerTest() : productEngine (std::exchange (processor->dsp, &engine)) {}
    // Puts the engine back before the stub and then the base class are destroyed; otherwise the
    // processor would be left pointing at a dead object.
    ~MeterTimerTest() override { processor->dsp = productEngine; }

    MeterEngine engine;
    BaseDsp* const productEngine;
};
} // namespace

TEST_F (MeterTimerTest, MovesTheNeedleToTheEngineMeterValue)
{
    auto* needle = dynamic_cast<ImageMeter*> (editor->meters[0]);
    ASSERT_NE (needle, nullptr);

    for (const double value : { 0.5, 0.25, 1.0, 0.0 })
    {
        engine.values[0] = value;
        editor->timerCallback();
        EXPECT_EQ (needle->getValue(), value);
    }
}

TEST_F (MeterTimerTest, LightsALampWhileItsMeterIsAtFullScale)
{
    auto* lamp = new Lamp();
    editor->addAndMakeVisible (lamp);
    editor->indicators.set (1, lamp);

    // The lamp lights from 1.0 upwards, so 0.999 stays dark. NaN follows a lit case, which shows
    // that it switches the lamp off.
    const std::pair<double, bool> cases[] = {
        { 1.0, true }, { 0.999, false }, { 1.5, true }, { std::nan (""), false }, { 0.0, false },
    };

    for (const auto& [value, lit] : cases)
    {
        engine.values[1] = value;
        editor->timerCallback();
        EXPECT_EQ (lamp->isLit(), lit) << value;
    }
}

TEST_F (EditorTest, TimerRunsEvery41Milliseconds)
{
    EXPECT_TRUE (editor->isTimerRunning());
    EXPECT_EQ (editor->getTimerInterval(), 41);
}

} // namespace OVN::test
