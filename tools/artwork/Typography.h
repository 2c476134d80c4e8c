#pragma once

#include <juce_graphics/juce_graphics.h>

namespace OVN::Artwork
{
/** The label typeface of the artwork, and text set in it as outlines that can be filled, stroked and shadowed like
    any other shape. Sizes are given as the height of the capital letters, which is what a panel's legends are
    measured by.
*/
class Typography
{
public:
    /** The typeface from the bytes of an OpenType file. */
    explicit Typography (const juce::MemoryBlock& fontFile);

    bool isValid() const noexcept { return typeface != nullptr; }

    juce::Font font (float capHeight, float tracking = 0.0f) const;

    /** The outline of one line of text. anchor is the point of the text's box (its advance width by its capital
        height, on the baseline) that justification names: its centre for centred, its top-right corner for topRight.
        tracking is extra space after each letter, in units of the font height.
    */
    juce::Path text (const juce::String& line, float capHeight, juce::Point<float> anchor,
                     juce::Justification justification, float tracking = 0.0f) const;

    /** The width of the box of text () for the same arguments. */
    float width (const juce::String& line, float capHeight, float tracking = 0.0f) const;

private:
    juce::Typeface::Ptr typeface;
    float capHeightPerFontHeight = 0.66f;
};

/** Fills text a weight heavier than its typeface: the outline filled and stroked with the current brush. */
void fillHeavy (juce::Graphics& g, const juce::Path& text, float strokeWidth);

/** Fills a legend the way screen-printed ink sits on a panel: a faint dark edge below it, then the ink. */
void drawPrinted (juce::Graphics& g, const juce::Path& legend, juce::Colour ink);
} // namespace OVN::Artwork
