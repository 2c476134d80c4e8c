/*
 * Draws a grid of spectrogram panels into one image, with a heading, a note and a colour legend
 * above them. Each panel is filled pixel by pixel: the pixel's position gives a time and a
 * frequency, the spectrogram gives the level there, and a gradient shared with the legend turns
 * the level into a colour. Axis ticks and titles are then drawn into the margins that the grid
 * leaves around each plot.
 */
#include "SpectrogramSheet.h"

#include <algorithm>
#include <cmath>

namespace OVN::preview
{
namespace
{
constexpr int panelWidth = 420;
constexpr int panelHeight = 220;
constexpr int leftMargin = 56;
constexpr int titleHeight = 22;
constexpr int bottomMargin = 26;
constexpr int gap = 16;
constexpr int headingHeight = 60;

// Both ends must stay above zero for the logarithmic axis.
constexpr double lowestFrequency = 40.0;
constexpr double highestFrequency = 20000.0;
// Sets the legend's labels only. They hold for panels whose rangeDecibels is the same; a panel
// with another range stretches the same colours over its own span.
constexpr double legendRange = 90.0;

// Serves as a lookup table from 0 (black, the bottom of the range) to 1 (white, the reference
// level); its end points in space play no part.
juce::ColourGradient levelColours()
{
    juce::ColourGradient gradient (juce::Colours::black, 0.0f, 0.0f, juce::Colours::white, 1.0f, 0.0f, false);
    gradient.addColour (0.25, juce::Colour (0xff1a1a6e));
    gradient.addColour (0.5, juce::Colour (0xff8c1c8c));
    gradient.addColour (0.72, juce::Colour (0xffe8482c));
    gradient.addColour (0.9, juce::Colour (0xfffad12b));
    return gradient;
}

// Equal steps of the fraction are equal frequency ratios: 0 gives 40 Hz, 0.5 about 894 Hz and 1
// gives 20 kHz. The tick positions in drawPanel use the inverse.
double frequencyAt (double fraction)
{
    return lowestFrequency * std::pow (highestFrequency / lowestFrequency, fraction);
}

void drawPanel (juce::Graphics& g, juce::Image& image, juce::Rectangle<int> plot, const SpectrogramPanel& panel,
                const juce::ColourGradient& colours)
{
    // Must be above zero, as the tick positions divide by it.
    const double seconds = panel.seconds;
    {
        // The block ends the direct pixel access before g draws on the same image again.
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < plot.getHeight(); ++y)
        {
            // Rows count downwards, so the fraction is turned over to put high frequencies on top;
            // the 0.5 samples the pixel's centre.
            const double frequency = frequencyAt (1.0 - (y + 0.5) / plot.getHeight());
            for (int x = 0; x < plot.getWidth(); ++x)
            {
                const double t = (x + 0.5) / plot.getWidth() * seconds;
                const double level = panel.spectrogram->levelAt (t, frequency) - panel.referenceLevel;
                // With a range of 90, the reference level gives 1, 45 dB below it 0.5, and 90 dB
                // or more below it 0. Times past the spectrogram's end read -1000 dB and so come
                // out black.
                const auto position = std::clamp (1.0 + level / panel.rangeDecibels, 0.0, 1.0);
                pixels.setPixelColour (plot.getX() + x, plot.getY() + y, colours.getColourAtPosition (position));
            }
        }
    }

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (14.0f, juce::Font::bold));
    g.drawText (panel.title, plot.getX(), plot.getY() - titleHeight, plot.getWidth(), titleHeight,
                juce::Justification::centredLeft);

    g.setFont (juce::Font (11.0f));
    g.setColour (juce::Colours::lightgrey);
    for (double f : { 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0, 20000.0 })
    {
        // For 1000 Hz the fraction is about 0.518, which puts the tick 114 pixels above the bottom
        // of a 220-pixel plot.
        const auto fraction = std::log (f / lowestFrequency) / std::log (highestFrequency / lowestFrequency);
        const int y = plot.getBottom() - static_cast<int> (std::lround (fraction * plot.getHeight()));
        g.drawHorizontalLine (y, static_cast<float> (plot.getX() - 4), static_cast<float> (plot.getX()));
        const auto label = f >= 1000.0 ? juce::String (f / 1000.0) + "k" : juce::String (f);
        g.drawText (label, plot.getX() - leftMargin, y - 7, leftMargin - 7, 14, juce::Justification::centredRight);
    }
    // Whole seconds on long axes, 25 ms steps on short ones.
    const bool milliseconds = seconds < 1.0;
    const double step = milliseconds ? 0.025 : 1.0;
    // The small tolerance keeps the last tick when rounding lifts i * step just above the end:
    // 0.15 s gets ticks from 0 to 150 ms.
    for (int i = 0; i * step <= seconds + 1.0e-9; ++i)
    {
        const double t = i * step;
        const int x = plot.getX() + static_cast<int> (std::lround (t / seconds * plot.getWidth()));
        g.drawVerticalLine (x, static_cast<float> (plot.getBottom()), static_cast<float> (plot.getBottom() + 4));
        const auto label = milliseconds ? juce::String (std::lround (1000.0 * t)) + " ms" : juce::String (i) + " s";
        g.drawText (label, x - 24, plot.getBottom() + 5, 48, 14, juce::Justification::centred);
    }
    // One pixel larger than the plot, so the frame covers no data.
    g.drawRect (plot.expanded (1));
}

void drawLegend (juce::Graphics& g, juce::Rectangle<int> bar, const juce::ColourGradient& colours)
{
    for (int x = 0; x < bar.getWidth(); ++x)
    {
        // Dividing by the width less 1 lets the last column reach exactly 1; the bar must be at
        // least two pixels wide.
        g.setColour (colours.getColourAtPosition (static_cast<double> (x) / (bar.getWidth() - 1)));
        g.drawVerticalLine (bar.getX() + x, static_cast<float> (bar.getY()), static_cast<float> (bar.getBottom()));
    }
    g.setColour (juce::Colours::lightgrey);
    g.drawRect (bar.expanded (1));
    g.setFont (juce::Font (11.0f));
    for (int db = 0; db <= static_cast<int> (legendRange); db += 30)
    {
        // The reference is at the right end: on a 270-pixel bar, 0, -30, -60 and -90 dB fall at
        // offsets 269, 179, 90 and 0.
        const int x = bar.getX() + static_cast<int> (std::lround ((1.0 - db / legendRange) * (bar.getWidth() - 1)));
        g.drawText (db == 0 ? juce::String ("0 dB") : juce::String (-db), x - 24, bar.getBottom() + 3, 48, 14,
                    juce::Justification::centred);
    }
}
} // namespace

// Columns must be at least 1, and each panel's spectrogram must stay alive until the call returns;
// the image keeps no link to it.
juce::Image drawSpectrogramSheet (const juce::String& heading, const juce::String& note,
                                  const std::vector<SpectrogramPanel>& panels, int columns)
{
    // Rounds up, so a partly filled last row gets its full height: 12 panels in 3 columns need 4
    // rows, 13 need 5.
    const int rows = (static_cast<int> (panels.size()) + columns - 1) / columns;
    const int cellWidth = leftMargin + panelWidth + gap;
    const int cellHeight = titleHeight + panelHeight + bottomMargin + gap;
    juce::Image image (juce::Image::RGB, gap + columns * cellWidth, headingHeight + rows * cellHeight, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff18181c));

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (18.0f, juce::Font::bold));
    // The 300 pixels held back keep the heading and the note clear of the legend, which starts 296
    // pixels from the right edge.
    g.drawText (heading, gap, 8, image.getWidth() - 2 * gap - 300, 26, juce::Justification::centredLeft);
    g.setFont (juce::Font (12.0f));
    g.setColour (juce::Colours::lightgrey);
    g.drawText (note, gap, 34, image.getWidth() - 2 * gap - 300, 18,
                juce::Justification::centredLeft);

    const auto colours = levelColours();
    drawLegend (g, { image.getWidth() - gap - 280, 16, 270, 16 }, colours);

    for (std::size_t i = 0; i < panels.size(); ++i)
    {
        const int column = static_cast<int> (i) % columns;
        const int row = static_cast<int> (i) / columns;
        // With 3 columns, panel 4 is in column 1 of row 1, and its plot starts at x = 16 + 492 +
        // 56 = 564 and y = 60 + 284 + 22 = 366.
        const juce::Rectangle<int> plot (gap + column * cellWidth + leftMargin, headingHeight + row * cellHeight + titleHeight,
                                         panelWidth, panelHeight);
        drawPanel (g, image, plot, panels[i], colours);
    }
    return image;
}

} // namespace OVN::preview
