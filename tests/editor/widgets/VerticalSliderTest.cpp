#include "WidgetTesting.h"
#include "VerticalSlider.h"

#include <gtest/gtest.h>

namespace
{
using namespace WidgetTesting;

/** The editor's fader, 235 pixels high: the handle's top travels 219 pixels, its centre lies 10.5 below it. */
struct Fader
{
    Fader()
    {
        fader.setRange (0.0, 1.0);
        fader.onDragStart = [this] { ++gestureStarts; };
        fader.onDragEnd = [this] { ++gestureEnds; };
    }

    float handleCentre() const
    {
        return 219.0f * (1.0f - (float) fader.getValue()) + 10.5f;
    }

    OVN::VerticalSlider fader { "GainHandle_png", { 137, 72, 60, 235 } };
    int gestureStarts = 0;
    int gestureEnds = 0;
};

juce::Point<float> at (float y)
{
    return { 30.0f, y };
}

TEST (VerticalSlider, AClickOnTheHandleKeepsTheValueAndTheHandleThenFollowsThePointer)
{
    // The handle's centre and near its top and bottom edges, at values along the travel and at both ends.
    for (const auto value : { 0.1, 0.5, (double) 0.611f, 0.0, 1.0 })
        for (const auto grab : { 0.0f, -9.5f, 9.5f })
        {
            SCOPED_TRACE (juce::String (value) + " grabbed at " + juce::String (grab) + " from the centre");
            Fader f;
            f.fader.setValue (value, juce::dontSendNotification);
            const auto y = f.handleCentre() + grab;

            LeftButtonPress press (f.fader, at (y));
            EXPECT_EQ (f.fader.getValue(), value);
            EXPECT_EQ (f.gestureStarts, 1);

            // The handle stays under the pointer, pixel for pixel, and stops at the ends of the travel.
            for (const auto move : { -21.9f, 43.8f, 3.0f, -500.0f, 500.0f })
            {
                press.dragTo (at (y + move));
                const auto expected = juce::jlimit (0.0, 1.0, value - (double) move / 219.0);
                EXPECT_NEAR (f.fader.getValue(), expected, 1e-6) << "moved " << move;
            }

            press.dragTo (at (y));
            EXPECT_NEAR (f.fader.getValue(), value, 1e-6);
            press.release();
            EXPECT_EQ (f.gestureEnds, 1);
        }
}

TEST (VerticalSlider, AClickBesideTheHandlePutsItsCentreUnderThePointer)
{
    Fader f;
    f.fader.setValue (0.1, juce::dontSendNotification);

    LeftButtonPress press (f.fader, at (120.0f));
    EXPECT_NEAR (f.fader.getValue(), 0.5, 1e-6);
    EXPECT_NEAR (f.handleCentre(), 120.0f, 1e-4f);

    press.dragTo (at (98.1f));
    EXPECT_NEAR (f.fader.getValue(), 0.6, 1e-6);
    press.release();

    // Beyond the ends of the travel the value stops at the range's ends.
    LeftButtonPress (f.fader, at (2.0f)).release();
    EXPECT_EQ (f.fader.getValue(), 1.0);
    LeftButtonPress (f.fader, at (234.0f)).release();
    EXPECT_EQ (f.fader.getValue(), 0.0);
    EXPECT_EQ (f.gestureStarts, 3);
    EXPECT_EQ (f.gestureEnds, 3);
}
} // namespace
