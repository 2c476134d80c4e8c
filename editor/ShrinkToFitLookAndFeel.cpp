#include "ShrinkToFitLookAndFeel.h"

namespace OVN
{
ShrinkToFitLookAndFeel::ShrinkToFitLookAndFeel (float minimumFontHeight) : minimumHeight (minimumFontHeight)
{
}

juce::Font ShrinkToFitLookAndFeel::getLabelFont (juce::Label& label)
{
    auto font = label.getFont();
    auto text = label.getText();

    // An empty combo box draws its placeholder with this label's font.
    if (auto* box = dynamic_cast<juce::ComboBox*> (label.getParentComponent()); box != nullptr && text.isEmpty())
        text = box->getTextWhenNothingSelected();

    const auto available = (float) getLabelBorderSize (label).subtractedFrom (label.getLocalBounds()).getWidth();

    // Widths grow in proportion to the height but for hinting, so a second pass takes up what hinting leaves over.
    for (int pass = 0; pass < 2; ++pass)
    {
        const auto width = font.getStringWidthFloat (text);

        if (width <= available || font.getHeight() <= minimumHeight)
            break;

        font.setHeight (juce::jmax (minimumHeight, font.getHeight() * available / width));
    }

    return font;
}
} // namespace OVN
