/*
 * Checks the product editor against fixed tables: layout, stacking order, strip artwork, parameter
 * binding in both directions, damper steps, mouse input, the Power artwork and the About panel.
 * The EditorTest fixture gives each test a new processor and editor, and the tests reach the
 * widgets through the editor's members. sliderRows is the shared reference: row i describes
 * editor->sliders[i], so moving or inserting a row also shifts the slider numbers written into the
 * tests. Parameter writes on the test's own thread must show in the widgets at once, while a write
 * from another thread shows only after dispatchPendingMessages.
 */
#include "EditorTestSupport.h"
#include "WidgetTesting.h"

#include "ParameterIndex.h"
#include "widgets/ImageButton.h"
#include "widgets/ImageMeter.h"
#include "widgets/Knob.h"
#include "widgets/Toggle.h"
#include "widgets/VerticalSlider.h"

#include <functional>
#include <thread>

namespace OVN::test
{
namespace
{
using Bounds = juce::Rectangle<int>;

// What is expected of one entry of editor->sliders: its identity, place, style and parameter.
struct SliderRow
{
    // Not unique: Input and Output occur twice each, first the LED strip and then the handle drawn
    // over it, so rows are found by position and not by id.
    const char* id;
    int parameterIndex;
    Bounds bounds;
    // False says only that the style is not LinearVertical; which rotary style a knob has depends
    // on the menu's Knob Mode.
    bool linearVertical;
    double movedValue; // a plain value the test moves the control to
};

// In the order the editor adds them, which is also the order of the control-value dump.
const SliderRow sliderRows[] = {
    { "Damper", ParameterIndex::damper, { 269, 78, 47, 119 }, true, 7.0 },
    { "Material", ParameterIndex::material, { 420, 86, 75, 75 }, false, 3.0 },
    { "Plate Mode", ParameterIndex::plateMode, { 788, 86, 75, 75 }, false, 1.0 },
    { "Input", ParameterIndex::input, { 152, 72, 40, 235 }, true, 0.25 },
    { "Input", ParameterIndex::input, { 137, 72, 60, 235 }, true, 0.75 },
    { "Output", ParameterIndex::output, { 1092, 72, 40, 235 }, true, 0.125 },
    { "Output", ParameterIndex::output, { 1076, 72, 60, 235 }, true, 0.875 },
    { "Bass Cut", ParameterIndex::bassCut, { 258, 241, 75, 75 }, false, 0.5 },
    { "Pre Delay", ParameterIndex::preDelay, { 953, 65, 75, 75 }, false, 0.25 },
    { "Plate Size", ParameterIndex::plateSize, { 953, 154, 75, 75 }, false, 0.75 },
    { "Mix", ParameterIndex::mix, { 953, 241, 75, 75 }, false, 0.5 },
    { "EQ 1", ParameterIndex::eq1, { 400, 197, 115, 115 }, false, 0.25 },
    { "EQ 2", ParameterIndex::eq2, { 583, 197, 115, 115 }, false, 0.625 },
    { "EQ 3", ParameterIndex::eq3, { 767, 197, 115, 115 }, false, 1.0 },
};

// A parameter holds a normalised value from 0 to 1. This maps it into the parameter's own range,
// so that the damper reads as 5 and not as a fraction.
float plainValue (juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getValue());
}

// The inverse of plainValue. It notifies the parameter's listeners, and on the test's thread the
// bound widgets have followed by the time it returns.
void setPlainValue (juce::RangedAudioParameter& parameter, float value)
{
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
}

// Comparing two juce::Image objects compares the pixel data they share, not the pixels. The result
// is true only when the background shows this very image; an equal copy would give false.
bool showsArtwork (const KX260Editor& editor, const juce::Image& artwork)
{
    return editor.background.getImage() == artwork;
}
} // namespace

// The height of 385 is the panel's 356 plus the bottom bar's 29. The panel is drawn at half the
// size of its 2560 by 712 artwork.
TEST_F (EditorTest, TakesItsFixedSizeFromTheArtworkAndLaysOutTheBottomBar)
{
    EXPECT_EQ (editor->getBounds(), Bounds (0, 0, 1280, 385));
    EXPECT_EQ (editor->bottomBarHeight, 29);

    // The About panel has the same rectangle as the background, so stacking order alone decides
    // which of the two is seen.
    const std::pair<const juce::Component*, Bounds> frame[] = {
        { &editor->background, { 0, 0, 1280, 356 } },
        { &editor->about, { 0, 0, 1280, 356 } },
        { &editor->bannerButton, { 2, 358, 171, 27 } },
        { &editor->presetManager, { 780, 357, 120, 20 } },
        { &editor->settingsButton, { 1234, 357, 23, 27 } },
        { &editor->transparentButton, { 570, 30, 140, 35 } },
    };

    for (const auto& [component, bounds] : frame)
        EXPECT_EQ (component->getBounds(), bounds) << component->getName();

    // A host that resizes or moves the editor sees it return at once.
    editor->setBounds (40, 30, 900, 300);
    // Both the position and the size are refused. The banner button is checked as well, because
    // the resize must not leave the children laid out for 900 by 300.
    EXPECT_EQ (editor->getBounds(), Bounds (0, 0, 1280, 385));
    EXPECT_EQ (editor->bannerButton.getBounds(), Bounds (2, 358, 171, 27));
}

TEST_F (EditorTest, PlacesEveryControlAtItsBoundsInFrontOfTheFrame)
{
    // Stops the test on a mismatch, since the loop below uses one index for both lists and would
    // otherwise read past the end of the shorter one.
    ASSERT_EQ (editor->sliders.size(), (int) std::size (sliderRows));
    ASSERT_EQ (editor->sliderAttachments.size(), editor->sliders.size());

    for (int i = 0; i < editor->sliders.size(); ++i)
    {
        const auto& row = sliderRows[i];
        const auto* slider = editor->sliders[i];
        SCOPED_TRACE (row.id);

        EXPECT_EQ (slider->getComponentID(), row.id);
        EXPECT_EQ (slider->getBounds(), row.bounds);
        EXPECT_EQ (slider->getSliderStyle() == juce::Slider::LinearVertical, row.linearVertical);
        // Index 5 is the first Output row. The Input strip at index 3 looks the same but stays
        // enabled.
        EXPECT_EQ (slider->isEnabled(), i != 5) << "only the output LED strip is disabled";
        // 215 is the drag distance of the Normal sensitivity, the setting an editor starts with
        // when nothing has been saved.
        EXPECT_EQ (slider->getMouseDragSensitivity(), 215);
    }

    ASSERT_EQ (editor->buttons.size(), 1);
    EXPECT_EQ (editor->buttons[0]->getComponentID(), "Power");
    EXPECT_EQ (editor->buttons[0]->getBounds(), Bounds (810, 32, 25, 25));
    EXPECT_EQ (editor->damperDecButton->getBounds(), Bounds (240, 124, 28, 28));
    EXPECT_EQ (editor->damperIncButton->getBounds(), Bounds (320, 124, 28, 28));

    // Entry 0 has to exist before meters[0] is dereferenced, here and in the stacking list below.
    ASSERT_TRUE (editor->meters.contains (0));
    EXPECT_EQ (editor->meters.size(), 1);
    EXPECT_EQ (editor->meters[0]->getBounds(), Bounds (504, 81, 275, 86));
    EXPECT_TRUE (editor->indicators.size() == 0);

    // From back to front: the frame, then the product's controls in the order of construction.
    const juce::Component* expectedOrder[] = {
        &editor->about,
        &editor->background,
        &editor->bannerButton,
        &editor->settingsButton,
        &editor->presetManager,
        &editor->transparentButton,
        editor->buttons[0],
        editor->sliders[0],
        editor->sliders[1],
        editor->sliders[2],
        editor->damperDecButton.get(),
        editor->damperIncButton.get(),
        editor->sliders[3],
        editor->sliders[4],
        editor->sliders[5],
        editor->sliders[6],
        editor->sliders[7],
        editor->sliders[8],
        editor->sliders[9],
        editor->sliders[10],
        editor->sliders[11],
        editor->sliders[12],
        editor->sliders[13],
        editor->meters[0],
    };

    // Catches a child added without a place in the list, and keeps the loop below inside the
    // array.
    ASSERT_EQ (editor->getNumChildComponents(), (int) std::size (expectedOrder));

    // Child 0 is the one furthest back, so the About panel starts out hidden by the background.
    // The damper buttons sit between sliders 2 and 3, so a child's index cannot be worked out from
    // a slider's number.
    for (int i = 0; i < editor->getNumChildComponents(); ++i)
        EXPECT_EQ (editor->getChildComponent (i), expectedOrder[i]) << "child " << i;
}

// Each control is put in its lowest and then its highest state and painted, and the painted result
// is matched against the strip. A wrong strip, frame count or column count therefore shows up even
// when the control's own getters agree.
TEST_F (EditorTest, DrawsEachControlFromItsStrip)
{
    // Each control in the order of construction, with the strip it must draw from: the frame size that the strip
    // and its frame count give, and the first and last frame drawn at the control's lowest and highest state. The
    // handles draw their whole image at its top and bottom position instead.
    using Get = std::function<juce::Component& (KX260Editor&)>;

    // Frame sizes are in artwork pixels, twice the control's logical size: the damper strip is 47
    // by 119 on screen and 94 by 238 here. The handles are the exception, as they are not drawn
    // frame by frame, and their expected frame height is 0.
    struct Row
    {
        const char* control;
        Get component;
        const char* strip;
        int frameCount, columns, frameWidth, frameHeight;
    };

    // Returns a getter instead of the slider, so that the lookup happens when the loop passes the
    // editor in. The index is captured by value because the parameter i no longer exists by then.
    const auto slider = [] (int i) -> Get
    {
        return [i] (KX260Editor& e) -> juce::Component& { return *e.sliders[i]; };
    };
    const Get power = [] (KX260Editor& e) -> juce::Component& { return *e.buttons[0]; };
    const Get stepDown = [] (KX260Editor& e) -> juce::Component& { return *e.damperDecButton; };
    const Get stepUp = [] (KX260Editor& e) -> juce::Component& { return *e.damperIncButton; };
    const Get needle = [] (KX260Editor& e) -> juce::Component& { return *e.meters[0]; };

    const Row rows[] = {
        { "power switch", power, "Power_png", 2, 1, 50, 50 },
        { "damper strip", slider (0), "Damper_png", 10, 2, 94, 238 },
        { "material knob", slider (1), "KnobMaterial_png", 6, 1, 150, 150 },
        { "plate mode knob", slider (2), "KnobOutput_png", 3, 1, 150, 150 },
        { "damper step down", stepDown, "DamperDec_png", 2, 1, 56, 56 },
        { "damper step up", stepUp, "DamperInc_png", 2, 1, 56, 56 },
        { "input LED strip", slider (3), "LedSlider_png", 46, 1, 80, 470 },
        { "input handle", slider (4), "GainHandle_png", 46, 1, 138, 0 },
        { "output LED strip", slider (5), "LedSlider_png", 46, 1, 80, 470 },
        { "output handle", slider (6), "GainHandle_png", 46, 1, 138, 0 },
        { "bass cut knob", slider (7), "KnobSmall_png", 101, 1, 150, 150 },
        { "pre-delay knob", slider (8), "KnobSmall_png", 101, 1, 150, 150 },
        { "plate size knob", slider (9), "KnobSmall_png", 101, 1, 150, 150 },
        { "mix knob", slider (10), "KnobSmall_png", 101, 1, 150, 150 },
        { "EQ 1 knob", slider (11), "KnobBig_png", 101, 1, 230, 230 },
        { "EQ 2 knob", slider (12), "KnobBig_png", 101, 1, 230, 230 },
        { "EQ 3 knob", slider (13), "KnobBig_png", 101, 1, 230, 230 },
        { "VU needle", needle, "VUNeedle_png", 101, 1, 550, 172 },
    };

    /** Puts the control in its lowest or highest state, leaving the parameters alone; answers its frame size. */
    const auto show = [] (juce::Component& c, bool highest) -> std::pair<int, int>
    {
        if (auto* knob = dynamic_cast<Knob*> (&c))
        {
            // Without a notification the attachment does not write to the parameter. Otherwise
            // moving the input strip would also move the input handle, which shares its parameter
            // and has a row of its own.
            knob->setValue (highest ? knob->getMaximum() : knob->getMinimum(), juce::dontSendNotification);
            return { knob->getFrameWidth(), knob->getFrameHeight() };
        }

        if (auto* toggle = dynamic_cast<Toggle*> (&c))
        {
            toggle->setToggleState (highest, juce::dontSendNotification);
            return { toggle->getFrameWidth(), toggle->getFrameHeight() };
        }

        if (auto* button = dynamic_cast<ImageButton*> (&c))
        {
            // A push button has no lasting on state, so pressed counts as its highest. setState
            // changes only the look: onClick does not run and the damper is not stepped.
            button->setState (highest ? juce::Button::buttonDown : juce::Button::buttonNormal);
            return { button->getFrameWidth(), button->getFrameHeight() };
        }

        // A reference cast throws std::bad_cast for a control of any other kind, so a new widget
        // type fails the test here instead of passing unchecked.
        auto& meter = dynamic_cast<ImageMeter&> (c);
        meter.setValue (highest ? 1.0 : 0.0);
        return { meter.getFrameWidth(), meter.getFrameHeight() };
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.control);
        auto& control = row.component (*editor);
        const auto strip = WidgetTesting::productImage (row.strip);
        // Without a valid strip the comparisons below would mean nothing. The assertion leaves the
        // whole test, so the rows after this one are not checked either.
        ASSERT_TRUE (strip.isValid()) << row.strip;

        if (auto* knob = dynamic_cast<Knob*> (&control))
        {
            EXPECT_EQ (knob->getFrameCount(), row.frameCount);
        }

        for (const bool highest : { false, true })
        {
            // show also moves the control, so this line has to run before the paint checks that
            // follow.
            EXPECT_EQ (show (control, highest), std::pair (row.frameWidth, row.frameHeight));

            if (dynamic_cast<VerticalSlider*> (&control) != nullptr)
            {
                // The handle is 16 high and its top travels from 0 down to the control's height
                // less 16. For a fader 235 high that is 235 - 16 = 219, the travel that the mouse
                // test below counts on.
                EXPECT_EQ (WidgetTesting::paintedHandleTop (control, strip), highest ? 0 : control.getHeight() - 16);
            }
            else
            {
                // Frames count from 0, so a strip of 101 frames must show frame 0 at the lowest
                // state and frame 100 at the highest.
                EXPECT_EQ (WidgetTesting::paintedFrame (control, strip, row.frameCount, row.columns, 0),
                           highest ? row.frameCount - 1 : 0)
                    << (highest ? "highest" : "lowest");
            }
        }
    }
}

// Each row is checked in both directions, first from the widget to the parameter and then back.
// The second step also returns the parameter to its default before the next row, which may use the
// same parameter.
TEST_F (EditorTest, BindsEveryControlToItsParameterBothWays)
{
    for (int i = 0; i < editor->sliders.size(); ++i)
    {
        const auto& row = sliderRows[i];
        auto* slider = editor->sliders[i];
        auto& parameter = getParameter (*processor, row.parameterIndex);
        SCOPED_TRACE (row.id);

        // The synchronous notification makes the attachment write to the parameter before the next
        // line reads it.
        slider->setValue (row.movedValue, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (plainValue (parameter), (float) row.movedValue);

        // getDefaultValue is normalised as well, so it is converted to a plain value before it
        // goes to setPlainValue.
        setPlainValue (parameter, parameter.convertFrom0to1 (parameter.getDefaultValue()));
        EXPECT_FLOAT_EQ ((float) slider->getValue(), parameter.convertFrom0to1 (parameter.getDefaultValue()));
    }

    // The LED strip follows its handle: both are bound to the same parameter.
    editor->sliders[4]->setValue (0.3, juce::sendNotificationSync);
    // The value goes from the handle to the Input parameter and from there to the strip, all
    // within the one setValue call above.
    EXPECT_FLOAT_EQ ((float) editor->sliders[3]->getValue(), 0.3f);

    auto& power = getParameter (*processor, ParameterIndex::power);
    auto* toggle = editor->buttons[0];
    EXPECT_TRUE (toggle->getToggleState());

    setPlainValue (power, 0.0f);
    EXPECT_FALSE (toggle->getToggleState());

    // Created after the write above, so it counts only what the switch does. The switch has to be
    // off at this point, because setToggleState notifies nobody when the state does not change.
    GestureRecorder gestures (power);
    toggle->setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (plainValue (power), 1.0f);
    EXPECT_EQ (gestures.gestureStarts, 1);
    EXPECT_EQ (gestures.gestureEnds, 1);
}

// The two Input sliders must give the same index, and so must the two Output sliders.
TEST_F (EditorTest, AnswersTheParameterIndexOfEachControl)
{
    for (int i = 0; i < editor->sliders.size(); ++i)
        EXPECT_EQ (editor->getControlParameterIndex (*editor->sliders[i]), sliderRows[i].parameterIndex);

    EXPECT_EQ (editor->getControlParameterIndex (*editor->buttons[0]), (int) ParameterIndex::power);
    EXPECT_EQ (editor->getControlParameterIndex (editor->background), -1);
    // The step buttons change the Damper parameter but do not count as its control; only the drum
    // does.
    EXPECT_EQ (editor->getControlParameterIndex (*editor->damperIncButton), -1);

    // A component with an ID that belongs to no control must give -1, just like the background.
    juce::Component unknown;
    unknown.setComponentID ("Reverb Time");
    EXPECT_EQ (editor->getControlParameterIndex (unknown), -1);
}

TEST_F (EditorTest, StepsTheDamperAsOneGestureWithinItsRange)
{
    auto& damper = getParameter (*processor, ParameterIndex::damper);

    // gestures is also the expected number of value changes: 1 for a step that moves the damper, 0
    // at the end of its range.
    struct Step
    {
        float from;
        bool up;
        float to;
        int gestures;
    };

    // Covers the middle, the last step onto each end and a step against each end. Up from 9 and
    // down from 0 must not even open a gesture, so the host sees nothing.
    const Step steps[] = {
        { 4.0f, true, 5.0f, 1 }, { 4.0f, false, 3.0f, 1 }, { 9.0f, true, 9.0f, 0 },
        { 0.0f, false, 0.0f, 0 }, { 1.0f, false, 0.0f, 1 }, { 8.0f, true, 9.0f, 1 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (juce::String (step.from) + (step.up ? " up" : " down"));
        setPlainValue (damper, step.from);

        // Created after the starting value is set, so that only the click is counted, and anew for
        // each step, so that the counts start at 0.
        GestureRecorder recorder (damper);
        auto& button = step.up ? *editor->damperIncButton : *editor->damperDecButton;
        // Runs the click handler directly, with no mouse event, so the result is in place when the
        // call returns.
        button.onClick();

        EXPECT_EQ (plainValue (damper), step.to);
        EXPECT_EQ (recorder.gestureStarts, step.gestures);
        EXPECT_EQ (recorder.gestureEnds, step.gestures);
        EXPECT_EQ (recorder.valueChanges, step.gestures);
        EXPECT_EQ (editor->sliders[0]->getValue(), (double) step.to) << "the damper strip follows";
    }
}

TEST_F (EditorTest, TheMouseStepsTheDamperDrumAndDragsTheInputFaderAsDrawn)
{
    // The component that the toolkit hands the mouse at an editor position, and that position inside it.
    editor->setVisible (true);
    // getComponentAt finds the frontmost component at the point and passes over invisible ones,
    // which is why the editor is made visible first. The position is then converted to that
    // component's own coordinates.
    const auto hit = [this] (int x, int y)
    {
        auto* component = editor->getComponentAt (x, y);
        const juce::Point<float> position ((float) x, (float) y);
        return std::pair (component, component->getLocalPoint (editor.get(), position));
    };

    auto& damper = getParameter (*processor, ParameterIndex::damper);
    setPlainValue (damper, 4.0f);

    // Lower digit, then the upper one twice: 4 to 5, back to 4, then 3.
    for (const auto& [y, expected] : { std::pair (178, 5.0f), std::pair (98, 4.0f), std::pair (98, 3.0f) })
    {
        // The drum's bounds start at (269, 78) and are 119 high. An editor y of 178 is 100 inside
        // it, on the lower digit, and 98 is 20 inside it, on the upper one.
        const auto [drum, position] = hit (292, y);
        ASSERT_EQ (drum, editor->sliders[0]);
        GestureRecorder recorder (damper);
        WidgetTesting::LeftButtonPress (*drum, position).release();
        EXPECT_EQ (plainValue (damper), expected);
        EXPECT_EQ (recorder.gestureStarts, 1);
        EXPECT_EQ (recorder.gestureEnds, 1);
    }

    auto& input = getParameter (*processor, ParameterIndex::input);

    for (const auto value : { 0.1f, 0.5f })
    {
        SCOPED_TRACE (value);
        setPlainValue (input, value);
        // Aims 10.5 below the handle's top, inside its height of 16. For 0.5 the top is 219 * 0.5
        // = 109.5 below the fader's, so the y is 72 + 120 = 192. An x of 167 lies over both the
        // handle and the strip.
        const auto [handle, position] = hit (167, 72 + juce::roundToInt (219.0f * (1.0f - value) + 10.5f));
        ASSERT_EQ (handle, editor->sliders[4]) << "the handle covers the LED strip";

        GestureRecorder recorder (input);
        WidgetTesting::LeftButtonPress press (*handle, position);
        EXPECT_EQ (plainValue (input), value) << "a click on the handle moves nothing";
        EXPECT_EQ (recorder.valueChanges, 0);

        // Up is negative y, and 21.9 is a tenth of the travel of 219, so the value must rise by
        // 0.1. The handle thus stays under the pointer: a drag measured against the sensitivity of
        // 215 would give about 0.1019 and fail.
        press.dragTo (position.translated (0.0f, -21.9f));
        EXPECT_NEAR (plainValue (input), value + 0.1f, 1e-6f);
        EXPECT_NEAR (editor->sliders[3]->getValue(), value + 0.1, 1e-6) << "the LED strip follows";
        press.release();
        // Counted after the release, because the gesture spans the whole press and drag and ends
        // with the button.
        EXPECT_EQ (recorder.gestureStarts, 1);
        EXPECT_EQ (recorder.gestureEnds, 1);
    }
}

TEST_F (EditorTest, SwapsTheArtworkWithPower)
{
    auto& power = getParameter (*processor, ParameterIndex::power);
    ASSERT_TRUE (editor->backgroundOn.isValid());
    ASSERT_TRUE (editor->backgroundOff.isValid());
    EXPECT_EQ (editor->backgroundOn.getBounds(), Bounds (0, 0, 2560, 712));
    EXPECT_EQ (editor->backgroundOff.getBounds(), Bounds (0, 0, 2560, 712));
    // The two must be separate images, or showsArtwork could not tell which of them is on display.
    EXPECT_FALSE (editor->backgroundOn == editor->backgroundOff);
    EXPECT_TRUE (showsArtwork (*editor, editor->backgroundOn));

    editor->buttons[0]->setToggleState (false, juce::sendNotificationSync);
    EXPECT_TRUE (showsArtwork (*editor, editor->backgroundOff)) << "a click swaps it at once";

    setPlainValue (power, 1.0f);
    EXPECT_TRUE (showsArtwork (*editor, editor->backgroundOn));

    // Host automation from another thread reaches the artwork on the message thread, shortly after.
    std::thread automation ([&power] { power.setValueNotifyingHost (0.0f); });
    // Joining first makes sure the parameter has been written, so the next check does not depend
    // on how the threads are timed.
    automation.join();
    // The parameter is already 0, but the message thread has not handled the change yet, so the
    // old picture is still up.
    EXPECT_TRUE (showsArtwork (*editor, editor->backgroundOn));
    dispatchPendingMessages();
    EXPECT_TRUE (showsArtwork (*editor, editor->backgroundOff));
    EXPECT_FALSE (editor->buttons[0]->getToggleState());

    // An editor opened with Power off starts with the power-off artwork and the switch off.
    editor.reset();
    // The old editor is destroyed first. Assigning without the reset would build the new editor
    // while the old one was still attached to the processor.
    editor = createEditor (*processor);
    EXPECT_TRUE (showsArtwork (*editor, editor->backgroundOff));
    EXPECT_FALSE (editor->buttons[0]->getToggleState());
}

TEST_F (EditorTest, BringsTheAboutPanelToTheFrontAndSendsItBack)
{
    auto& about = editor->about;
    EXPECT_EQ (editor->getIndexOfChildComponent (&about), 0) << "hidden behind the artwork";
    EXPECT_EQ (about.getName(), "About");
    EXPECT_TRUE (about.isOpaque());
    EXPECT_EQ (about.versionLabel.getText(), "VERSION 3.0.0 BUILD 332");
    EXPECT_EQ (about.versionLabel.getPosition(), juce::Point<int> (85, 32));

    editor->transparentButton.onClick();
    // The highest child index is the frontmost one.
    EXPECT_EQ (editor->getIndexOfChildComponent (&about), editor->getNumChildComponents() - 1)
        << "in front of every control";

    // The event starts on the artwork inside the panel and carries the right button, so closing is
    // limited neither to the panel's bare surface nor to the left button.
    about.mouseUp (makeMouseEvent (about.artwork, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (editor->getIndexOfChildComponent (&about), 0);

    // The menu is the second way to open the panel. It is tried after the panel has gone back, so
    // the move to the front can only come from this call.
    editor->menu.handleMenuResult (Menu::aboutItem);
    EXPECT_EQ (editor->getIndexOfChildComponent (&about), editor->getNumChildComponents() - 1);
}

} // namespace OVN::test
