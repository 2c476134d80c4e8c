/*
 * Checks how an image meter turns a level into a strip frame, a label text and repaints. Frames
 * are identified by painting the meter and comparing the picture with each frame of its strip. The
 * fixture counts repaints and calls of the text format, so a test can tell a call that changed
 * something from one that was dropped as unchanged. Tests with the fixture start from a visible
 * meter at 0 with both counts at 0.
 */
#include "WidgetTesting.h"
#include "ImageMeter.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace WidgetTesting;

TEST (ImageMeter, ValuePicksTheFrameAndInvertReversesTheOrder)
{
    const auto strip = productImage ("VUNeedle_png");

    struct Case
    {
        double value;
        bool invert;
        int frame;
    };

    // The frame is the value times 100, and inverting counts it from the other end: 0.25 gives 25,
    // or 100 - 25 = 75. At 0.5 both directions meet at frame 50.
    for (const auto& c : { Case { 0.0, false, 0 }, Case { 0.5, false, 50 }, Case { 0.25, false, 25 },
                           Case { 1.0, false, 100 }, Case { 0.5, true, 50 }, Case { 0.25, true, 75 },
                           Case { 0.0, true, 100 } })
    {
        SCOPED_TRACE (juce::String (c.value) + (c.invert ? " inverted" : ""));
        OVN::ImageMeter meter ("VUNeedle_png", 101, { 504, 81, 275, 86 });
        meter.invert = c.invert;
        meter.setValue (c.value);
        EXPECT_EQ (paintedFrame (meter, strip, 101, 1, 0), c.frame);
    }
}

TEST (ImageMeter, StartsAtZeroWithFramesOfTheStrip)
{
    const OVN::ImageMeter meter ("VUNeedle_png", 101, { 504, 81, 275, 86 });
    EXPECT_EQ (meter.getBounds(), juce::Rectangle<int> (504, 81, 275, 86));
    EXPECT_EQ (meter.getValue(), 0.0);
    EXPECT_FALSE (meter.invert);
    // The strip is drawn at half size: a frame of 550 by 172 pixels fills bounds of 275 by 86.
    EXPECT_EQ (meter.getFrameWidth(), 550);
    EXPECT_EQ (meter.getFrameHeight(), 172);
}

class MeterSetValue : public testing::Test
{
protected:
    MeterSetValue()
    {
        // The repaint counter sees only a visible component, and showing the meter repaints it, so
        // the count is cleared after this call.
        meter.setVisible (true);
        repaints.count = 0;
        meter.label = &label;
        meter.valueToText = [this] (double v)
        {
            ++texts;
            return juce::String (v, 2);
        };
    }

    OVN::ImageMeter meter { "VUNeedle_png", 101, { 504, 81, 275, 86 } };
    // Initialised from the meter, so it must stay declared after it. The meter owns the counter,
    // and the reference is valid as long as the meter keeps it.
    RepaintCounter& repaints = RepaintCounter::installOn (meter);
    juce::Label label;
    int texts = 0;
};

TEST_F (MeterSetValue, ASteadyValueRepaintsOnce)
{
    meter.setValue (0.3);
    meter.setValue (0.3);
    EXPECT_EQ (repaints.count, 1);
    EXPECT_EQ (texts, 1);
    EXPECT_EQ (label.getText(), "0.30");

    // Within the relative tolerance of a double the value is the same.
    meter.setValue (0.3 * (1.0 + std::numeric_limits<double>::epsilon() * 0.5));
    EXPECT_EQ (repaints.count, 1);
}

TEST_F (MeterSetValue, ValuesAreLimitedToZeroToOneAfterTheComparison)
{
    meter.setValue (-0.2);
    EXPECT_EQ (meter.getValue(), 0.0);

    // The stored 0 is compared with the unlimited -0.2, so the call repaints although the value stays.
    EXPECT_EQ (repaints.count, 1);

    meter.setValue (1.0);
    // The stored value stays 1 while 1.5 is passed, so the second 1.5 differs from it just as the
    // first did, and both calls repaint.
    const auto before = repaints.count;
    meter.setValue (1.5);
    meter.setValue (1.5);
    EXPECT_EQ (meter.getValue(), 1.0);
    EXPECT_EQ (repaints.count, before + 2);
}

TEST_F (MeterSetValue, ANaNLevelShowsAsZero)
{
    meter.setValue (0.5);
    // NaN has no place between 0 and 1 and must become 0 before a frame is chosen from it;
    // infinity is limited to 1 like other large values.
    meter.setValue (std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ (meter.getValue(), 0.0);
    EXPECT_EQ (paintedFrame (meter, productImage ("VUNeedle_png"), 101, 1, 0), 0);

    meter.setValue (std::numeric_limits<double>::infinity());
    EXPECT_EQ (meter.getValue(), 1.0);
}

TEST_F (MeterSetValue, WithoutAFormatTheLabelShowsThePlainNumber)
{
    // Cleared before setValue, because the label text is made during that call.
    meter.valueToText = nullptr;
    meter.setValue (0.25);
    EXPECT_EQ (label.getText(), juce::String (0.25));
}
} // namespace
