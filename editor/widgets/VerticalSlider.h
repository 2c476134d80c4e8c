#pragma once

#include "Knob.h"

namespace OVN
{
/** A vertical fader that draws a handle image at a height given by its value: the handle's top at (h - 16) (1 - v)
    in a slider h pixels high, drawn whole at half its pixel size from the slider's left edge. The value is taken as
    it is, so the slider is meant for a range of 0 to 1.

    It is a knob whose strip is the handle image itself, cut into 46 frames; for a handle fewer than 46 pixels high
    those frames are empty and only the handle shows. Message thread only.
*/
class VerticalSlider : public Knob
{
public:
    VerticalSlider (const juce::String& resourceName, juce::Rectangle<int> bounds);
    ~VerticalSlider() override;

    void paint (juce::Graphics&) override;

private:
    juce::Image handleImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VerticalSlider)
};
} // namespace OVN
