#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace OVN
{
/** A clickable area that draws nothing: clicks, onClick and everything else are the toolkit button's.
    Message thread only.
*/
class TransparentButton : public juce::Button
{
public:
    explicit TransparentButton (const juce::String& buttonName);

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransparentButton)
};
} // namespace OVN
