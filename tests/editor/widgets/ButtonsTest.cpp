/*
 * Checks three button widgets without a window. The image buttons are painted and compared with
 * the strip they draw from, where paintedFrame tells which frame is showing, while the transparent
 * button must leave its picture empty. Mouse events are made by hand and passed straight to the
 * handlers. Button states are set directly where only the picture matters.
 */
#include "WidgetTesting.h"
#include "ImageButton.h"
#include "Toggle.h"
#include "TransparentButton.h"

#include <gtest/gtest.h>

namespace
{
using namespace WidgetTesting;

// Frame 0 shows when the toggle state and invert differ, and frame 1 when they are equal: on
// without invert gives 0, on with invert gives 1.
TEST (Toggle, InvertDecidesWhichFrameShowsOn)
{
    const auto strip = productImage ("Power_png");

    struct Case
    {
        bool invert, on;
        int frame;
    };

    for (const auto& c : { Case { false, true, 0 }, Case { false, false, 1 }, Case { true, true, 1 },
                           Case { true, false, 0 } })
    {
        SCOPED_TRACE (juce::String ("invert ") + (c.invert ? "on" : "off") + ", toggle " + (c.on ? "on" : "off"));
        OVN::Toggle toggle ("Power_png", { 810, 32, 25, 25 });
        toggle.invert = c.invert;
        toggle.setToggleState (c.on, juce::dontSendNotification);
        EXPECT_EQ (paintedFrame (toggle, strip, 2, 1, 0), c.frame);
    }
}

TEST (Toggle, TakesItsFramesFromTheNamedStrip)
{
    const OVN::Toggle toggle ("Power_png", { 810, 32, 25, 25 });
    EXPECT_EQ (toggle.getBounds(), juce::Rectangle<int> (810, 32, 25, 25));
    EXPECT_EQ (toggle.getName(), juce::String());
    EXPECT_FALSE (toggle.invert);
    // The frame size is counted in pixels of the strip, here twice the 25 by 25 bounds of the
    // toggle.
    EXPECT_EQ (toggle.getFrameWidth(), 50);
    EXPECT_EQ (toggle.getFrameHeight(), 50);

    // Resource names are case-sensitive. An unknown name gives a toggle with empty frames and no
    // failure.
    const OVN::Toggle missing ("power_png", { 0, 0, 25, 25 });
    EXPECT_EQ (missing.getFrameWidth(), 0);
    EXPECT_EQ (missing.getFrameHeight(), 0);
}

TEST (Toggle, DoubleClickRunsItsCallbackFirst)
{
    OVN::Toggle toggle ("Power_png", { 0, 0, 25, 25 });
    // JUCE holds a hidden button in its normal state, so without this the press would cause no
    // state change.
    toggle.setVisible (true);
    juce::StringArray events;
    toggle.onDoubleClick = [&] (const juce::MouseEvent&) { events.add ("double click"); };
    toggle.onStateChange = [&] { events.add (toggle.isDown() ? "down" : "up"); };

    // A double click also presses the button, so the order of the two events shows that the
    // callback comes before the press.
    toggle.mouseDoubleClick (mouseEventAt (toggle, juce::ModifierKeys::leftButtonModifier, 2));

    EXPECT_EQ (events, juce::StringArray ({ "double click", "down" }));
}

TEST (ImageButton, ShowsTheSecondFrameOnlyWhilePressed)
{
    const auto strip = productImage ("DamperInc_png");
    OVN::ImageButton button (strip, 2, { 320, 124, 28, 28 });

    EXPECT_EQ (button.getName(), "ImageButton");
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (320, 124, 28, 28));
    EXPECT_EQ (button.getFrameWidth(), 56);
    EXPECT_EQ (button.getFrameHeight(), 56);

    EXPECT_EQ (paintedFrame (button, strip, 2, 1, 0), 0);
    // Hovering is a state of its own in JUCE and must keep the first frame.
    button.setState (juce::Button::buttonOver);
    EXPECT_EQ (paintedFrame (button, strip, 2, 1, 0), 0);
    button.setState (juce::Button::buttonDown);
    EXPECT_EQ (paintedFrame (button, strip, 2, 1, 0), 1);
    button.setState (juce::Button::buttonNormal);
    EXPECT_EQ (paintedFrame (button, strip, 2, 1, 0), 0);
}

TEST (ImageButton, SetImageRecomputesTheFramesAndRepaints)
{
    // An empty image is allowed and gives frames of size 0 until setImage supplies a strip.
    OVN::ImageButton button ({}, 1, {});
    EXPECT_EQ (button.getFrameWidth(), 0);
    EXPECT_EQ (button.getFrameHeight(), 0);

    auto& repaints = RepaintCounter::installOn (button);
    button.setBounds (2, 358, 171, 27);
    button.setVisible (true);
    // Placing and showing the button can repaint it too, so the count restarts here and covers
    // setImage alone.
    repaints.count = 0;

    button.setImage (productImage ("DamperDec_png"), 2);
    EXPECT_EQ (button.getFrameWidth(), 56);
    EXPECT_EQ (button.getFrameHeight(), 56);
    EXPECT_EQ (repaints.count, 1);
}

TEST (TransparentButton, DrawsNothingButStillClicks)
{
    OVN::TransparentButton button ("TransparentButton");
    button.setBounds (570, 30, 140, 35);
    button.setVisible (true);
    EXPECT_EQ (button.getName(), "TransparentButton");

    auto clicks = 0;
    button.onClick = [&] { ++clicks; };
    // The mouse handlers are protected in juce::Button but public in juce::Component, so the calls
    // go through the base class.
    juce::Component& component = button;
    component.mouseDown (mouseEventAt (button, juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE (button.isDown());
    // Painted while the button is held down, so the pressed state is shown to draw nothing either.
    // The image to compare with starts out fully clear.
    EXPECT_TRUE (samePixels (paintComponent (button), juce::Image (juce::Image::ARGB, 140, 35, true)));
    // A JUCE button clicks on release by default, so the count is checked only after this call.
    component.mouseUp (mouseEventAt (button, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (clicks, 1);
}
} // namespace
