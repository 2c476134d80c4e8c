#pragma once

#include "Knob.h"

namespace OVN
{
/** A vertical fader that draws a handle image at a height given by its value: the handle's top at (h - 16) (1 - v)
    in a slider h pixels high, drawn whole at half its pixel size from the slider's left edge. The value is taken as
    it is, so the slider is meant for a range of 0 to 1.

    The left button moves the handle along that drawn travel. A press on the handle leaves the value alone; a press
    beside it puts the handle's centre under the pointer. Then the handle follows the pointer pixel for pixel until
    the release, limited to the range; each press is one drag gesture for the slider's listeners. Other buttons move
    nothing; the right-button callbacks run as on a knob.

    It is a knob whose strip is the handle image itself, cut into 46 frames; for a handle fewer than 46 pixels high
    those frames are empty and only the handle shows. Message thread only.
*/
class VerticalSlider : public Knob
{
public:
    VerticalSlider (const juce::String& resourceName, juce::Rectangle<int> bounds);
    ~VerticalSlider() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    /** Pixels over which the handle's top moves from value 0 to value 1. */
    double getTravel() const noexcept;

    /** The handle's height as drawn: half the image's. */
    double getHandleHeight() const noexcept;

    /** The handle's top for the value, before truncation to whole pixels. */
    double getHandleTop (double value) const noexcept;

    /** The value that puts the handle's centre at y, limited to the range. */
    double getValueForHandleCentre (double y) const noexcept;

    juce::Image handleImage;
    std::unique_ptr<juce::Slider::ScopedDragNotification> gesture;
    double valueOnMouseDown = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VerticalSlider)
};
} // namespace OVN
