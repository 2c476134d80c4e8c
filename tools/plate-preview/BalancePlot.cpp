/*
 * Draws one chart of octave levels onto a fixed 900 by 520 pixel image and returns it. Two
 * mappings, from band index to x and from decibels to y, place the grid, the shaded limits and the
 * curves, so these all stay aligned when the layout constants change. Painting runs from back to
 * front: background, heading, grid and axis labels, limit bars, curves, then the legend in the
 * strip on the right. Nothing is kept between calls.
 */
#include "BalancePlot.h"

#include <cmath>

namespace OVN::preview
{
namespace
{
constexpr int width = 900;
constexpr int height = 520;
constexpr int headingHeight = 44;
constexpr int legendWidth = 230;
constexpr int leftMargin = 56;
constexpr int bottomMargin = 34;
constexpr double topDecibels = 6.0;
constexpr double bottomDecibels = -18.0;

// The limits by octave; the 16 kHz octave has no lower one.
constexpr std::array<double, octaveCentres.size()> lowerLimits { -8.0, -3.0, -3.0, -3.0, -3.0, -3.0, -8.0, bottomDecibels };
constexpr double upperLimit = 3.0;
} // namespace

juce::Image drawBalancePlot (const juce::String& heading, const std::vector<BalanceCurve>& curves)
{
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff15151c));

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (17.0f, juce::Font::bold));
    g.drawText (heading, 16, 10, width - 32, 24, juce::Justification::centredLeft);

    // The plot area is what the heading, axis labels and legend leave: 614 by 432 pixels with its
    // top left corner at (56, 54).
    const juce::Rectangle<int> plot (leftMargin, headingHeight + 10, width - leftMargin - legendWidth,
                                     height - headingHeight - 10 - bottomMargin);
    // The middle of an octave's column. The columns are equally wide, 76.75 pixels, so band 0 sits
    // at x = 94.4 and band 3 (1 kHz) at 324.6.
    const auto xAt = [&] (std::size_t band) {
        return static_cast<float> (plot.getX()) + (static_cast<float> (band) + 0.5f) * static_cast<float> (plot.getWidth())
                                                      / static_cast<float> (octaveCentres.size());
    };
    // Decibels grow upwards while y grows downwards, hence the subtraction from the top. The 24 dB
    // span gives 18 pixels per dB, so +6 dB lands on y = 54, 0 dB on 162 and -18 dB on 486.
    const auto yAt = [&] (double decibels) {
        return static_cast<float> (plot.getY())
               + static_cast<float> ((topDecibels - decibels) / (topDecibels - bottomDecibels)) * static_cast<float> (plot.getHeight());
    };

    // Grid every 3 dB, labelled.
    g.setFont (juce::Font (11.0f));
    // The small margin keeps the +6 dB line if the step ever accumulates rounding. Steps of 3 are
    // exact in a double, which is why the comparison with 0.0 below finds the zero line.
    for (double db = bottomDecibels; db <= topDecibels + 1.0e-9; db += 3.0)
    {
        g.setColour (db == 0.0 ? juce::Colours::grey : juce::Colour (0xff33333d));
        g.drawHorizontalLine (static_cast<int> (std::lround (yAt (db))), static_cast<float> (plot.getX()),
                              static_cast<float> (plot.getRight()));
        g.setColour (juce::Colours::lightgrey);
        g.drawText (juce::String (static_cast<int> (db)) + " dB", 0, static_cast<int> (yAt (db)) - 7, leftMargin - 6, 14,
                    juce::Justification::centredRight);
    }
    for (std::size_t b = 0; b < octaveCentres.size(); ++b)
    {
        const double f = octaveCentres[b];
        const auto label = f >= 1000.0 ? juce::String (f / 1000.0) + "k" : juce::String (f);
        g.setColour (juce::Colours::lightgrey);
        g.drawText (label, static_cast<int> (xAt (b)) - 30, plot.getBottom() + 8, 60, 14, juce::Justification::centred);
    }

    // The allowed range of each octave as a shaded bar.
    const float barWidth = 0.6f * static_cast<float> (plot.getWidth()) / static_cast<float> (octaveCentres.size());
    // About 20 % opaque, so the grid stays visible through the bars; the curves come later and lie
    // on top.
    g.setColour (juce::Colour (0x3350c878));
    for (std::size_t b = 0; b < octaveCentres.size(); ++b)
        g.fillRect (juce::Rectangle<float> (xAt (b) - 0.5f * barWidth, yAt (upperLimit), barWidth,
                                            yAt (lowerLimits[b]) - yAt (upperLimit)));

    for (const auto& curve : curves)
    {
        juce::Path line;
        for (std::size_t b = 0; b < curve.balance.size(); ++b)
        {
            // Levels below the scale, including the minus infinity of an empty octave, are drawn
            // on the bottom edge. The dots below need the same clamp to stay on the line.
            const juce::Point<float> point (xAt (b), yAt (std::max (curve.balance[b], bottomDecibels)));
            if (b == 0)
                line.startNewSubPath (point);
            else
                line.lineTo (point);
        }
        g.setColour (curve.colour);
        g.strokePath (line, juce::PathStrokeType (2.0f));
        for (std::size_t b = 0; b < curve.balance.size(); ++b)
            g.fillEllipse (xAt (b) - 3.0f, yAt (std::max (curve.balance[b], bottomDecibels)) - 3.0f, 6.0f, 6.0f);
    }

    g.setFont (juce::Font (13.0f));
    int y = plot.getY();
    for (const auto& curve : curves)
    {
        g.setColour (curve.colour);
        g.fillRect (plot.getRight() + 20, y + 5, 18, 4);
        g.setColour (juce::Colours::white);
        g.drawText (curve.label, plot.getRight() + 44, y - 2, legendWidth - 48, 18, juce::Justification::centredLeft);
        y += 24;
    }
    // After the loop y is one 24 pixel row below the last entry, so the note moves down as curves
    // are added.
    g.setColour (juce::Colours::lightgrey);
    g.setFont (juce::Font (11.0f));
    g.drawFittedText ("Wet over dry per octave for white noise, relative to 1 kHz, through the engine at Mix 1. "
                      "Shaded: the range each octave keeps.",
                      plot.getRight() + 20, y + 10, legendWidth - 30, 60, juce::Justification::topLeft, 4);
    return image;
}

} // namespace OVN::preview
