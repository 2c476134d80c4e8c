/*
 * Turns lines of text into filled outlines sized by the height of their capitals, and paints such
 * outlines. The constructor measures the typeface once, and font() uses that ratio for both
 * width() and text(), so alignment matches the glyphs drawn.
 */
#include "Typography.h"

namespace OVN::Artwork
{
Typography::Typography (const juce::MemoryBlock& fontFile)
    : typeface (juce::Typeface::createSystemTypefaceFor (fontFile.getData(), fontFile.getSize()))
{
    if (typeface == nullptr)
        return;

    // JUCE sizes a font by ascent plus descent; the legends are specified by the height of their capitals.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (juce::Font (typeface).withHeight (100.0f), "H", 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath (outline);

    // Without an outline for H the ratio keeps its initial value; font() divides by it, so it must
    // not be zero.
    if (! outline.isEmpty())
        capHeightPerFontHeight = outline.getBounds().getHeight() / 100.0f;
}

juce::Font Typography::font (float capHeight, float tracking) const
{
    // If H measures 70 at height 100, the ratio is 0.7 and capitals of 14 need a font height of
    // 20.
    return juce::Font (typeface).withHeight (capHeight / capHeightPerFontHeight).withExtraKerningFactor (tracking);
}

float Typography::width (const juce::String& line, float capHeight, float tracking) const
{
    const auto f = font (capHeight, tracking);

    // The tracking after the last letter is no part of the text.
    return f.getStringWidthFloat (line) - tracking * f.getHeight();
}

juce::Path Typography::text (const juce::String& line, float capHeight, juce::Point<float> anchor,
                             juce::Justification justification, float tracking) const
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font (capHeight, tracking), line, 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath (outline);

    const auto lineWidth = width (line, capHeight, tracking);
    auto x = anchor.x;
    auto baseline = anchor.y;

    if (justification.testFlags (juce::Justification::right))
        x -= lineWidth;
    else if (justification.testFlags (juce::Justification::horizontallyCentred))
        x -= lineWidth * 0.5f;

    // The glyphs stand on y = 0, so with capitals of 10 and an anchor at 100, top puts the
    // baseline at 110, centred at 105, otherwise at 100.
    if (justification.testFlags (juce::Justification::top))
        baseline += capHeight;
    else if (justification.testFlags (juce::Justification::verticallyCentred))
        baseline += capHeight * 0.5f;

    outline.applyTransform (juce::AffineTransform::translation (x, baseline));
    return outline;
}

void fillHeavy (juce::Graphics& g, const juce::Path& text, float strokeWidth)
{
    g.fillPath (text);
    // The stroke straddles the outline, thickening each edge by half of strokeWidth in the
    // caller's current colour.
    g.strokePath (text, juce::PathStrokeType (strokeWidth, juce::PathStrokeType::curved));
}

void drawPrinted (juce::Graphics& g, const juce::Path& legend, juce::Colour ink)
{
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.fillPath (legend, juce::AffineTransform::translation (0.0f, 0.4f));
    g.setColour (ink);
    g.fillPath (legend);
}
} // namespace OVN::Artwork
