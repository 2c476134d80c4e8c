#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace OVN
{
/** The toolkit's look-and-feel, except that a label's text is drawn in a font shrunk just enough for the text to
    fit the label's width inside its border, but no smaller than minimumHeight; text that is still too wide is left
    to the toolkit's fitting (narrowed, then cut). Fonts are never grown. A combo box passes it on to the label that
    shows its text, and its placeholder text, shown while the label is empty, is fitted the same way. Message
    thread only.
*/
class ShrinkToFitLookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit ShrinkToFitLookAndFeel (float minimumHeight);

    juce::Font getLabelFont (juce::Label&) override;

private:
    const float minimumHeight;
};
} // namespace OVN
