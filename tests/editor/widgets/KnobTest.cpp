/*
 * Tests film-strip knobs and the vertical slider without a window. Values are set without
 * notification, the widget is painted into an image, and the helpers tell which strip frame or
 * handle position produces the same pixels. Further tests cover placement, value snapping and the
 * order in which mouse callbacks run.
 */
#include "WidgetTesting.h"
#include "Knob.h"
#include "VerticalSlider.h"

#include <gtest/gtest.h>

namespace
{
using namespace WidgetTesting;

// One row of the frame table: a strip, its number of frames, a value in 0..1 and the frame that
// must be painted for it.
struct KnobFrameCase
{
    const char* strip;
    int frameCount;
    double value;
    int frame;
};

TEST (Knob, ValuePicksTheFrameTruncatingSoTheLastFrameShowsOnlyAtTheMaximum)
{
    // The frame is the value times (frameCount - 1), cut to a whole number: 0.999 * 100 = 99.9
    // gives 99, where rounding would give 100. For 46 frames 0.611 * 45 = 27.5 gives 27;
    // multiplying by 46 would give 28.
    const KnobFrameCase cases[] {
        { "KnobSmall_png", 101, 0.0, 0 },
        { "KnobSmall_png", 101, 0.611f, 61 },
        { "KnobSmall_png", 101, 0.999f, 99 },
        { "KnobSmall_png", 101, 1.0, 100 },
        { "LedSlider_png", 46, 0.611f, 27 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.strip) + " at " + juce::String (c.value));
        const auto strip = productImage (c.strip);
        // The strips hold their pictures at twice the drawn size, hence the halves here and in the
        // height.
        const auto size = strip.getWidth() / 2;
        OVN::Knob knob (c.strip, c.frameCount, { 0, 0, size, strip.getHeight() / c.frameCount / 2 }, false);
        knob.setRange (0.0, 1.0);
        knob.setValue (c.value, juce::dontSendNotification);

        EXPECT_EQ (paintedFrame (knob, strip, c.frameCount, 1, 0), c.frame);
    }
}

TEST (Knob, DamperStripDrawsTheLeftColumnFrameOfItsValue)
{
    OVN::Knob damper ("Damper_png", 10, { 269, 78, 47, 119 }, false);
    damper.setSliderStyle (juce::Slider::LinearVertical);
    damper.setColumns (2);
    damper.setColumn (0);
    // Ten values on ten frames: each whole value has a frame of its own, so 4 shows frame 4.
    damper.setRange (0.0, 9.0, 1.0);
    damper.setValue (4.0, juce::dontSendNotification);

    // Frame sizes are in strip pixels, twice the 47 by 119 bounds.
    EXPECT_EQ (damper.getFrameWidth(), 94);
    EXPECT_EQ (damper.getFrameHeight(), 238);

    // Source (0, 952, 94, 238) drawn into (0, 0, 47, 119).
    const auto strip = productImage ("Damper_png");
    EXPECT_EQ (paintedFrame (damper, strip, 10, 2, 0), 4);

    auto& repaints = RepaintCounter::installOn (damper);
    // A hidden component passes no repaint to its cached image, so the knob must be visible.
    // Showing it repaints too, which is why the count is reset afterwards.
    damper.setVisible (true);
    repaints.count = 0;
    damper.setColumn (1);
    EXPECT_EQ (repaints.count, 1);
    EXPECT_EQ (paintedFrame (damper, strip, 10, 2, 1), 4);
    // Setting the column it already has must not cause another repaint.
    damper.setColumn (1);
    EXPECT_EQ (repaints.count, 1);
}

TEST (Knob, CentreOnPointTakesTheGivenPositionAsTheCentre)
{
    const OVN::Knob centred ("KnobBig_png", 101, { 457, 254, 115, 115 }, true);
    // Half of 115 counts as 57 whole pixels: 457 - 57 = 400 and 254 - 57 = 197.
    EXPECT_EQ (centred.getBounds(), juce::Rectangle<int> (400, 197, 115, 115));
    EXPECT_EQ (centred.getInitialBounds(), centred.getBounds());

    const OVN::Knob placed ("KnobSmall_png", 101, { 457, 254, 75, 75 }, false);
    EXPECT_EQ (placed.getBounds(), juce::Rectangle<int> (457, 254, 75, 75));

    const OVN::Knob knob ("KnobSmall_png", 101, {}, false);
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
}

TEST (Knob, AStripMissingFromTheTableDrawsNothing)
{
    OVN::Knob knob ("NoSuchStrip_png", 101, { 0, 0, 75, 75 }, false);
    EXPECT_EQ (knob.getFrameWidth(), 0);
    EXPECT_EQ (knob.getFrameHeight(), 0);
    // The expected picture is a cleared, fully transparent image of the knob's size.
    EXPECT_TRUE (samePixels (paintComponent (knob), juce::Image (juce::Image::ARGB, 75, 75, true)));
}

TEST (Knob, SnapValueFollowsItsTable)
{
    OVN::Knob knob ("KnobSmall_png", 101, {}, false);
    const auto dragging = juce::Slider::absoluteDrag;

    // Snapping is off until enabled, and the value passes through unchanged.
    EXPECT_EQ (knob.snapValue (0.37, dragging), 0.37);

    knob.snapEnabled = true;
    // With both tables empty, every threshold counts as passed and the result is 1.0.
    EXPECT_EQ (knob.snapValue (0.37, dragging), 1.0);

    // Thresholds are inclusive upper limits, and the first one not below the value picks the entry
    // at its position. So 0.25 still gives 0.0, 0.5 falls under 0.75 and gives 0.5, and 0.9 is
    // past the last threshold and gives 1.0.
    knob.snapThresholds = { 0.25, 0.75 };
    knob.snapValues = { 0.0, 0.5 };
    EXPECT_EQ (knob.snapValue (0.1, dragging), 0.0);
    EXPECT_EQ (knob.snapValue (0.25, dragging), 0.0);
    EXPECT_EQ (knob.snapValue (0.5, dragging), 0.5);
    EXPECT_EQ (knob.snapValue (0.9, dragging), 1.0);

    // Now 0.5 falls under the second threshold, which has no entry of its own; the result is 0.0.
    knob.snapValues = { 0.0 };
    EXPECT_EQ (knob.snapValue (0.5, dragging), 0.0);
}

TEST (Knob, RightButtonCallbacksRunBeforeTheSliderHandlesThePress)
{
    OVN::Knob knob ("KnobSmall_png", 101, { 0, 0, 75, 75 }, false);
    knob.setRange (0.0, 1.0);
    juce::StringArray events;
    knob.onDragStart = [&] { events.add ("slider drag start"); };
    knob.onDragEnd = [&] { events.add ("slider drag end"); };

    const auto right = juce::ModifierKeys::rightButtonModifier;
    // Without right-button callbacks the slider still treats the press as a normal gesture.
    knob.mouseDown (mouseEventAt (knob, right));
    knob.mouseUp (mouseEventAt (knob, right));
    EXPECT_EQ (events, juce::StringArray ({ "slider drag start", "slider drag end" }));

    events.clear();
    knob.onRightMouseDown = [&] (const juce::MouseEvent&) { events.add ("right down"); };
    knob.onRightMouseUp = [&] (const juce::MouseEvent&) { events.add ("right up"); };
    knob.mouseDown (mouseEventAt (knob, right));
    knob.mouseUp (mouseEventAt (knob, right));
    EXPECT_EQ (events, juce::StringArray ({ "right down", "slider drag start", "right up", "slider drag end" }));

    events.clear();
    // The right-button callbacks are still set here, and a left press must not run them.
    knob.mouseDown (mouseEventAt (knob, juce::ModifierKeys::leftButtonModifier));
    knob.mouseUp (mouseEventAt (knob, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (events, juce::StringArray ({ "slider drag start", "slider drag end" }));
}

TEST (VerticalSlider, HandleTopMovesFromHeightLessSixteenToZero)
{
    OVN::VerticalSlider slider ("GainHandle_png", { 137, 72, 60, 235 });
    slider.setRange (0.0, 1.0);

    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::NoTextBox);

    // The handle doubles as a strip of 46 frames of 42 / 46 = 0 pixels: the knob part draws nothing.
    EXPECT_EQ (slider.getFrameHeight(), 0);

    // The travel is 235 - 16 = 219 pixels, and the top is 219 * (1 - value): 0.611 gives 85.2,
    // painted at 85. The cast keeps all three pairs the same type, as the initializer list
    // requires.
    for (const auto& [value, top] : { std::pair (0.0, 219), std::pair ((double) 0.611f, 85), std::pair (1.0, 0) })
    {
        SCOPED_TRACE (value);
        slider.setValue (value, juce::dontSendNotification);
        EXPECT_EQ (paintedHandleTop (slider, productImage ("GainHandle_png")), top);
    }
}
} // namespace
