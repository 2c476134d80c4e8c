#include "WidgetTesting.h"
#include "ThumbWheel.h"

#include <gtest/gtest.h>

namespace
{
using namespace WidgetTesting;

/** The Damper wheel of the editor, 119 pixels high: thirds end at y 39.7 and 79.3. */
struct Wheel
{
    Wheel()
    {
        wheel.setColumns (2);
        wheel.setRange (0.0, 9.0, 1.0);
        wheel.onDragStart = [this] { ++gestureStarts; };
        wheel.onDragEnd = [this] { ++gestureEnds; };
    }

    OVN::ThumbWheel wheel { "Damper_png", 10, { 269, 78, 47, 119 } };
    int gestureStarts = 0;
    int gestureEnds = 0;
};

juce::Point<float> at (float y)
{
    return { 23.0f, y };
}

TEST (ThumbWheel, AClickOnTheUpperOrLowerDigitStepsToThatDigit)
{
    struct Case
    {
        double value;
        float y;
        double expected;
    };

    // Frame k shows k - 1 above and k + 1 below, wrapping around the drum.
    const Case cases[] {
        { 4.0, 20.0f, 3.0 }, { 4.0, 100.0f, 5.0 }, { 4.0, 59.5f, 4.0 }, { 4.0, 41.0f, 4.0 }, { 4.0, 78.0f, 4.0 },
        { 4.0, 0.0f, 3.0 },  { 4.0, 118.5f, 5.0 }, { 0.0, 20.0f, 9.0 },  { 9.0, 100.0f, 0.0 }, { 0.0, 100.0f, 1.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.value) + " clicked at y " + juce::String (c.y));
        Wheel w;
        w.wheel.setValue (c.value, juce::dontSendNotification);

        {
            LeftButtonPress press (w.wheel, at (c.y));
            EXPECT_EQ (w.wheel.getValue(), c.value) << "nothing moves before the release";
        }

        EXPECT_EQ (w.wheel.getValue(), c.expected);
        EXPECT_EQ (w.wheel.getFrame(), (int) c.expected);
        EXPECT_EQ (w.gestureStarts, 1);
        EXPECT_EQ (w.gestureEnds, 1);
    }
}

TEST (ThumbWheel, AVerticalDragRollsOneStepPerThirdOfTheWindowAndStopsAtTheEnds)
{
    Wheel w;
    w.wheel.setValue (4.0, juce::dontSendNotification);
    LeftButtonPress press (w.wheel, at (59.5f));

    // Down lowers the value: the digit above rolls into the window with the pointer. Steps round to the nearest.
    const std::pair<float, double> path[] {
        { 59.5f + 19.0f, 4.0 }, { 59.5f + 21.0f, 3.0 }, { 59.5f + 80.0f, 2.0 }, { 59.5f - 40.0f, 5.0 },
        { 59.5f - 400.0f, 9.0 }, { 59.5f + 400.0f, 0.0 }, { 59.5f + 135.0f, 1.0 },
    };

    for (const auto& [y, expected] : path)
    {
        press.dragTo (at (y));
        EXPECT_EQ (w.wheel.getValue(), expected) << "at y " << y;
    }

    // A release after a drag is no click, although it lies in the lower third.
    press.release();
    EXPECT_EQ (w.wheel.getValue(), 1.0);
    EXPECT_EQ (w.gestureStarts, 1);
    EXPECT_EQ (w.gestureEnds, 1);
}

TEST (ThumbWheel, OtherButtonsAndADisabledWheelStepNothing)
{
    Wheel w;
    w.wheel.setValue (4.0, juce::dontSendNotification);
    auto right = mouseEventAt (w.wheel, juce::ModifierKeys::rightButtonModifier);
    auto rightDowns = 0;
    w.wheel.onRightMouseDown = [&] (const juce::MouseEvent&) { ++rightDowns; };
    w.wheel.mouseDown (right);
    w.wheel.mouseUp (right);
    EXPECT_EQ (rightDowns, 1);
    EXPECT_EQ (w.wheel.getValue(), 4.0);

    w.wheel.setEnabled (false);
    LeftButtonPress (w.wheel, at (100.0f)).release();
    EXPECT_EQ (w.wheel.getValue(), 4.0);
    EXPECT_EQ (w.gestureStarts, 0);
}
} // namespace
