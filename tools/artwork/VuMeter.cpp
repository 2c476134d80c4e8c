/*
 * Draws a VU meter in two layers that share one geometry: paintFace paints the bezel, scale and
 * lettering, and drawNeedleStrip renders the needle at evenly spaced positions. Both turn an
 * amplitude into an angle through angleForAmplitude and place it around the same pivot, so the
 * needle meets the marks. Changing one of the shared constants therefore means drawing both layers
 * again. Within each layer the painting order is the stacking order, from back to front.
 */
#include "VuMeter.h"

#include "Effects.h"
#include "Palette.h"
#include "PanelLayout.h"
#include "Typography.h"

#include <cmath>

namespace OVN::Artwork::VuMeter
{
namespace
{
namespace Colours = juce::Colours;
using juce::Justification;
using juce::PathStrokeType;

constexpr auto scale = PanelLayout::pixelScale;

// In the panel's logical coordinates. The pivot lies below the window, hidden by the bezel, as in a real meter;
// the needle is seen only within the window, which lies inside the editor's needle area.
const juce::Point<float> pivot { 641.5f, 217.0f };
const juce::Rectangle<float> window { 522.0f, 84.0f, 239.0f, 83.0f };
constexpr float scaleRadius = 112.0f;
constexpr float labelRadius = scaleRadius + 13.0f;
// Passes the arc at 112 and the longest ticks, which end at 119, but stops short of the label
// centres at 125.
constexpr float needleLength = 120.0f;
constexpr float halfSweep = 0.8f;

// Maps 0 ... 1 linearly onto the sweep, in radians from the vertical: 0 gives -0.8, 0.5 gives 0
// and 1 gives 0.8. Nothing is clamped, so a value outside the range lands beyond the ends.
float angleForAmplitude (float amplitude)
{
    return -halfSweep + 2.0f * halfSweep * amplitude;
}

// Takes +3 dB as amplitude 1. For -20 dB the exponent is -23 / 20, which gives 0.071 and, through
// angleForAmplitude, an angle of -0.687: the decibel scale starts a little after the needle's
// rest.
float amplitudeForDecibels (float decibels)
{
    return std::pow (10.0f, (decibels - 3.0f) / 20.0f);
}

juce::Point<float> polar (float radius, float angle)
{
    return PanelLayout::pointOnCircle (pivot, radius, angle);
}

// JUCE measures these angles clockwise from twelve o'clock, and polar has to agree, or the ticks
// would not meet the arc.
juce::Path arc (float radius, float fromAngle, float toAngle)
{
    juce::Path path;
    path.addCentredArc (pivot.x, pivot.y, radius, radius, 0.0f, fromAngle, toAngle, true);
    return path;
}

// outerRadius may be the smaller of the two: the per cent ticks run inwards from 103.
void strokeTick (juce::Graphics& g, float innerRadius, float outerRadius, float angle, float width)
{
    juce::Path tick;
    tick.startNewSubPath (polar (innerRadius, angle));
    tick.lineTo (polar (outerRadius, angle));
    g.strokePath (tick, PathStrokeType (width));
}

void paintBezel (juce::Graphics& g)
{
    const auto outer = window.expanded (8.0f, 7.0f);
    juce::Path bezel;
    bezel.addRoundedRectangle (outer, 7.0f);
    drawShadow (g, bezel, scale, 2.0f, { 0.0f, 1.5f }, Colours::black.withAlpha (0.8f));
    g.setGradientFill (lightFromAbove (juce::Colour (0xff2b2d31), juce::Colour (0xff0e0f11), outer));
    g.fillPath (bezel);
    g.setColour (Colours::white.withAlpha (0.12f));
    // Shifted up by half the stroke's width: along the top the light line lies just outside the
    // bezel, along the bottom just inside it.
    g.strokePath (bezel, PathStrokeType (0.8f), juce::AffineTransform::translation (0.0f, -0.4f));

    // Four small screws hold the meter in the plate.
    const auto screwArea = outer.reduced (4.5f, 4.0f);

    for (const auto& centre : { screwArea.getTopLeft(), screwArea.getTopRight(), screwArea.getBottomLeft(),
                                screwArea.getBottomRight() })
    {
        const auto head = juce::Rectangle<float> (4.2f, 4.2f).withCentre (centre);
        g.setGradientFill (lightFromTopLeft (Palette::metalLight, Palette::metalDark, head));
        g.fillEllipse (head);
        g.setColour (juce::Colour (0xff1b1c1e));
        g.drawLine ({ centre.translated (-1.4f, 0.9f), centre.translated (1.4f, -0.9f) }, 0.6f);
    }
}

/** The scale: decibels above the arc, black from -20 to 0 VU and red on a band from 0 to +3; per cent below it. */
void paintScale (juce::Graphics& g, const Typography& typography, juce::Colour ink, juce::Colour red)
{
    const auto zero = angleForAmplitude (amplitudeForDecibels (0.0f));
    const auto start = angleForAmplitude (amplitudeForDecibels (-20.0f));
    const auto end = angleForAmplitude (1.0f);

    g.setColour (ink);
    g.strokePath (arc (scaleRadius, start, zero), PathStrokeType (0.9f));
    g.setColour (red);
    // Radius 113.6 and width 3.6 span 111.8 to 115.4, so the band lies on the outside of the arc.
    // Butt ends make it stop exactly at 0 VU and +3.
    g.strokePath (arc (scaleRadius + 1.6f, zero, end),
                  PathStrokeType (3.6f, PathStrokeType::mitered, PathStrokeType::butt));
    g.strokePath (arc (scaleRadius, zero, end), PathStrokeType (0.9f));

    struct Mark
    {
        float decibels;
        const char* text;
        bool major;
    };

    // The texts carry no sign; a single minus and a single plus, drawn beyond the ends of the
    // scale, mark the two sides.
    const Mark marks[] { { -20.0f, "20", true }, { -10.0f, "10", true }, { -7.0f, "7", true }, { -5.0f, "5", true },
                         { -3.0f, "3", true },   { -2.0f, "2", false },  { -1.0f, "1", false }, { 0.0f, "0", true },
                         { 1.0f, "1", false },   { 2.0f, "2", false },   { 3.0f, "3", true } };

    for (const auto& mark : marks)
    {
        const auto angle = angleForAmplitude (amplitudeForDecibels (mark.decibels));
        g.setColour (mark.decibels > 0.0f ? red : ink);
        strokeTick (g, scaleRadius - 0.5f, scaleRadius + (mark.major ? 7.0f : 5.0f), angle, mark.major ? 1.1f : 0.8f);
        g.fillPath (typography.text (mark.text, 5.6f, polar (labelRadius, angle), Justification::centred));
    }

    g.setColour (ink);

    // Nine short ticks fill the wide gap between -20 and -10, which already have their own marks.
    for (int decibels = -19; decibels < -10; ++decibels)
    {
        const auto angle = angleForAmplitude (amplitudeForDecibels ((float) decibels));
        strokeTick (g, scaleRadius - 0.5f, scaleRadius + 3.0f, angle, 0.6f);
    }

    const auto minus = juce::String::fromUTF8 ("\xe2\x88\x92");
    g.fillPath (typography.text (minus, 6.0f, polar (labelRadius, start - 0.11f), Justification::centred));
    g.setColour (red);
    g.fillPath (typography.text ("+", 6.0f, polar (labelRadius, end + 0.09f), Justification::centred));

    constexpr float percentRadius = scaleRadius - 9.0f;
    g.setColour (ink.withAlpha (0.75f));
    // Starts at amplitude 0, the needle's rest, so it reaches further left than the decibel arc.
    g.strokePath (arc (percentRadius, angleForAmplitude (0.0f), angleForAmplitude (1.0f)), PathStrokeType (0.6f));

    for (int percent = 0; percent <= 100; percent += 10)
    {
        const auto angle = angleForAmplitude ((float) percent / 100.0f);
        const auto labelled = percent % 50 == 0;
        strokeTick (g, percentRadius, percentRadius - (labelled ? 4.0f : 2.5f), angle, 0.6f);

        if (labelled)
        {
            const auto anchor = polar (percentRadius - 9.0f, angle);
            g.fillPath (typography.text (juce::String (percent), 3.6f, anchor, Justification::centred));
        }
    }
}
} // namespace

void paintFace (juce::Graphics& g, const Typography& typography, bool lit)
{
    // Comes first, because the bezel's fill covers the window area too.
    paintBezel (g);

    juce::Path face;
    face.addRoundedRectangle (window, 3.5f);

    // The lamp sits low behind the middle of the face.
    const auto centreColour = lit ? Palette::faceLit : Palette::faceUnlit;
    const auto edgeColour = lit ? Palette::faceLitEdge : Palette::faceUnlitEdge;
    // The gradient's radius is the distance from the lamp point to the top left corner, about 140.
    // The pivot is centred on the window, so the top right corner reaches the edge colour as well.
    g.setGradientFill (juce::ColourGradient (centreColour, { pivot.x, window.getBottom() - 10.0f },
                                             edgeColour, window.getTopLeft(), true));
    g.fillPath (face);

    const auto ink = lit ? Palette::faceInk : Palette::faceInk.withAlpha (0.85f);
    const auto red = lit ? Palette::faceRed : Palette::faceRed.withMultipliedBrightness (0.6f);
    paintScale (g, typography, ink, red);

    g.setColour (ink);
    g.fillPath (typography.text ("VU", 9.0f, { pivot.x, window.getBottom() - 20.0f }, Justification::centred, 0.08f));

    // The face sits a little below the bezel: shade along its top edge.
    drawInnerShadow (g, face, scale, 3.0f, { 0.0f, 2.0f }, Colours::black.withAlpha (lit ? 0.45f : 0.65f));
}

juce::Image drawNeedleStrip (int frameCount)
{
    const auto area = PanelLayout::vuNeedle.toFloat();

    return drawFilmStrip (juce::roundToInt (area.getWidth() * scale), juce::roundToInt (area.getHeight() * scale),
                          frameCount, 1, scale, [&] (juce::Graphics& g, int frame, int)
    {
        // Drawn in panel coordinates, within the window only.
        g.addTransform (juce::AffineTransform::translation (-area.getX(), -area.getY()));
        juce::Path clip;
        clip.addRoundedRectangle (window, 3.5f);
        g.reduceClipRegion (clip);

        // Frame 0 is rest and the last frame full scale, so the divisor is one less than the
        // count, and at least two frames are needed. With 101 frames, frame 50 gives amplitude 0.5
        // and an upright needle.
        const auto angle = angleForAmplitude ((float) frame / (float) (frameCount - 1));
        juce::Path needle;
        // The window's lower edge is 50 above the pivot, so at every angle of the sweep this end
        // lies below it and the clip hides it.
        needle.startNewSubPath (polar (40.0f, angle));
        needle.lineTo (polar (needleLength, angle));

        // The lamp behind the face casts a soft shadow of the needle.
        juce::Path needleShape;
        // A bare line encloses no area, so the shadow is cast from the needle's outline.
        PathStrokeType (1.1f).createStrokedPath (needleShape, needle);
        drawShadow (g, needleShape, scale, 1.2f, { 1.2f, 1.8f }, Colours::black.withAlpha (0.35f));

        g.setColour (juce::Colour (0xff141210));
        g.strokePath (needle, PathStrokeType (1.1f, PathStrokeType::curved, PathStrokeType::rounded));

        // Glass over the face: a faint diagonal sheen.
        juce::ColourGradient sheen (Colours::transparentWhite, window.getX() + 40.0f, window.getY(),
                                    Colours::transparentWhite, window.getX() + 140.0f, window.getBottom(), false);
        sheen.addColour (0.45, Colours::white.withAlpha (0.10f));
        sheen.addColour (0.6, Colours::white.withAlpha (0.02f));
        g.setGradientFill (sheen);
        // Painted after the needle, since the glass lies in front of it; the clip rounds the
        // corners.
        g.fillRect (window);
    });
}
} // namespace OVN::Artwork::VuMeter
