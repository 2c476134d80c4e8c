/*
 * Turns presses into whole-step changes in place of the slider's own mouse handling. A press opens
 * the gesture and records the frame then showing; a drag, or a click once released, counts its
 * steps from that frame and applies them through setFrame, and the release closes the gesture.
 */
#include "ThumbWheel.h"

namespace OVN
{
ThumbWheel::ThumbWheel (const juce::String& resourceName, int numFrames, juce::Rectangle<int> bounds)
    : Knob (resourceName, numFrames, bounds, false)
{
    setSliderStyle (juce::Slider::LinearVertical);
}

ThumbWheel::~ThumbWheel() = default;

void ThumbWheel::mouseDown (const juce::MouseEvent& e)
{
    runForRightButton (onRightMouseDown, e);

    if (! e.mods.isLeftButtonDown() || ! isEnabled() || ! (getMaximum() > getMinimum()))
        return;

    gesture = std::make_unique<juce::Slider::ScopedDragNotification> (*this);
    frameOnMouseDown = getFrame();
}

void ThumbWheel::mouseDrag (const juce::MouseEvent& e)
{
    if (gesture == nullptr || ! e.mouseWasDraggedSinceMouseDown())
        return;

    const auto stepHeight = (float) getHeight() / 3.0f;
    // Counted from the press, so rounding does not accumulate: at height 60 a step is 20 pixels,
    // and 25 pixels up round to one step.
    const auto steps = juce::roundToInt ((e.mouseDownPosition.y - e.position.y) / stepHeight);
    setFrame (juce::jlimit (0, getFrameCount() - 1, frameOnMouseDown + steps));
}

void ThumbWheel::mouseUp (const juce::MouseEvent& e)
{
    runForRightButton (onRightMouseUp, e);

    if (gesture == nullptr)
        return;

    if (! e.mouseWasDraggedSinceMouseDown())
    {
        const auto third = juce::jlimit (0, 2, (int) (e.position.y * 3.0f / (float) getHeight()));
        const auto frames = getFrameCount();

        // Adding frames keeps the remainder from going negative: of 11 frames, the upper third at
        // frame 0 gives (0 - 1 + 11) % 11 = 10.
        if (third != 1)
            setFrame ((frameOnMouseDown + third - 1 + frames) % frames);
    }

    gesture.reset();
}

void ThumbWheel::setFrame (int frame)
{
    const auto valuePerFrame = (getMaximum() - getMinimum()) / (double) juce::jmax (1, getFrameCount() - 1);
    setValue (getMinimum() + valuePerFrame * frame, juce::sendNotificationSync);
}
} // namespace OVN
