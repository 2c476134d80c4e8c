#pragma once

#include "Knob.h"

namespace OVN
{
/** A thumbwheel: a drum of digits seen through a window, drawn from a film strip whose frame k shows step k of the
    value facing the window and its neighbours rolling away above and below it, wrapping around the drum (the
    lowest step shows the highest above it). The window shows three steps, each a third of its height; a step is
    (max - min) / (frameCount - 1) of the value.

    With the left button, a click on the upper or lower third sets the step shown there and a click on the middle
    third changes nothing; a vertical drag rolls the drum with the pointer, one step for every third of the height
    moved (down lowers the value), and stops at the ends of the range. Each press is one drag gesture for the
    slider's listeners. Other buttons move nothing; the right-button callbacks run as on a knob. Message thread
    only.
*/
class ThumbWheel : public Knob
{
public:
    ThumbWheel (const juce::String& resourceName, int frameCount, juce::Rectangle<int> bounds);
    ~ThumbWheel() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void setFrame (int frame);

    std::unique_ptr<juce::Slider::ScopedDragNotification> gesture;
    int frameOnMouseDown = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThumbWheel)
};
} // namespace OVN
