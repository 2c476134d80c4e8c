#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace OVN
{
/** An on/off button drawn from a film strip of two frames: the upper frame shows on and the lower off, or the other
    way round when invert is set. Message thread only.
*/
class Toggle : public juce::ToggleButton
{
public:
    /** An unnamed toggle with the given bounds, showing the product resource resourceName. */
    Toggle (const juce::String& resourceName, juce::Rectangle<int> bounds);
    ~Toggle() override;

    /** Runs onDoubleClick, then hands the event to the button as a press. */
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    int getFrameWidth() const noexcept { return frameWidth; }
    int getFrameHeight() const noexcept { return frameHeight; }

    /** false: the upper frame shows the on state; true: the upper frame shows the off state. */
    bool invert = false;
    std::function<void (const juce::MouseEvent&)> onDoubleClick;

private:
    juce::Image image;
    int frameWidth = 0;
    int frameHeight = 0;
    int column = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Toggle)
};
} // namespace OVN
