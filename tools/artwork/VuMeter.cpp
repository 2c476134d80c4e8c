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
constexpr auto scale = PanelLayout::pixelScale;

// In the panel's logical coordinates. The pivot lies below the window, hidden by the bezel, as in a real meter.
const juce::Point<float> pivot { 641.5f, 217.0f };
const juce::Rectangle<float> window { 522.0f, 84.0f, 239.0f, 83.0f };
constexpr float scaleRadius = 112.0f;
constexpr float needleLength = 120.0f;
constexpr float halfSweep = 0.80f;

float angleForAmplitude (float amplitude)
{
    return -halfSweep + 2.0f * halfSweep * amplitude;
}

float amplitudeForDecibels (float decibels)
{
    return std::pow (10.0f, (decibels - 3.0f) / 20.0f);
}

juce::Point<float> polar (float radius, float angle)
{
    return pivot + juce::Point<float> (radius * std::sin (angle), -radius * std::cos (angle));
}

juce::Path arc (float radius, float fromAngle, float toAngle)
{
    juce::Path path;
    path.addCentredArc (pivot.x, pivot.y, radius, radius, 0.0f, fromAngle, toAngle, true);
    return path;
}
} // namespace

void paintFace (juce::Graphics& g, const Typography& typography, bool lit)
{
    // Bezel: a black frame with a chamfered inner edge.
    const auto outer = window.expanded (8.0f, 7.0f);
    juce::Path bezel;
    bezel.addRoundedRectangle (outer, 7.0f);
    drawShadow (g, bezel, scale, 2.0f, { 0.0f, 1.5f }, juce::Colours::black.withAlpha (0.8f));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2b2d31), outer.getTopLeft(),
                                             juce::Colour (0xff0e0f11), outer.getBottomLeft(), false));
    g.fillPath (bezel);
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    g.strokePath (bezel, juce::PathStrokeType (0.8f), juce::AffineTransform::translation (0.0f, -0.4f));

    juce::Path face;
    face.addRoundedRectangle (window, 3.5f);

    const auto centreColour = lit ? Palette::faceLit : Palette::faceUnlit;
    const auto edgeColour = lit ? Palette::faceLitEdge : Palette::faceUnlitEdge;
    juce::ColourGradient glow (centreColour, pivot.x, window.getBottom() - 10.0f, edgeColour, window.getX(), window.getY(), true);
    g.setGradientFill (glow);
    g.fillPath (face);

    const auto ink = lit ? Palette::faceInk : Palette::faceInk.withAlpha (0.85f);
    const auto red = lit ? Palette::faceRed : Palette::faceRed.withMultipliedBrightness (0.6f);

    // Main scale: black from -20 to 0 VU, a red band from 0 to +3.
    const auto zero = angleForAmplitude (amplitudeForDecibels (0.0f));
    const auto start = angleForAmplitude (amplitudeForDecibels (-20.0f));
    const auto end = angleForAmplitude (1.0f);

    g.setColour (ink);
    g.strokePath (arc (scaleRadius, start, zero), juce::PathStrokeType (0.9f));
    g.setColour (red);
    g.strokePath (arc (scaleRadius + 1.6f, zero, end), juce::PathStrokeType (3.6f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.strokePath (arc (scaleRadius, zero, end), juce::PathStrokeType (0.9f));

    struct Mark { float decibels; const char* text; bool major; };
    const Mark marks[] = { { -20.0f, "20", true }, { -10.0f, "10", true }, { -7.0f, "7", true }, { -5.0f, "5", true },
                           { -3.0f, "3", true }, { -2.0f, "2", false }, { -1.0f, "1", false }, { 0.0f, "0", true },
                           { 1.0f, "1", false }, { 2.0f, "2", false }, { 3.0f, "3", true } };

    for (const auto& mark : marks)
    {
        const auto angle = angleForAmplitude (amplitudeForDecibels (mark.decibels));
        const auto colour = mark.decibels > 0.0f ? red : ink;
        juce::Path tick;
        tick.startNewSubPath (polar (scaleRadius - 0.5f, angle));
        tick.lineTo (polar (scaleRadius + (mark.major ? 7.0f : 5.0f), angle));
        g.setColour (colour);
        g.strokePath (tick, juce::PathStrokeType (mark.major ? 1.1f : 0.8f));

        const auto label = typography.text (mark.text, 5.6f, polar (scaleRadius + 13.0f, angle), juce::Justification::centred);
        g.fillPath (label);
    }

    // Minor ticks between -20 and -10.
    for (float decibels = -19.0f; decibels < -10.0f; decibels += 1.0f)
    {
        const auto angle = angleForAmplitude (amplitudeForDecibels (decibels));
        juce::Path tick;
        tick.startNewSubPath (polar (scaleRadius - 0.5f, angle));
        tick.lineTo (polar (scaleRadius + 3.0f, angle));
        g.setColour (ink);
        g.strokePath (tick, juce::PathStrokeType (0.6f));
    }

    g.setColour (ink);
    g.fillPath (typography.text (juce::String::fromUTF8 ("\xe2\x88\x92"), 6.0f, polar (scaleRadius + 13.0f, start - 0.11f), juce::Justification::centred));
    g.setColour (red);
    g.fillPath (typography.text ("+", 6.0f, polar (scaleRadius + 13.0f, end + 0.09f), juce::Justification::centred));

    // The percentage scale inside the arc.
    g.setColour (ink.withAlpha (0.75f));
    g.strokePath (arc (scaleRadius - 9.0f, angleForAmplitude (0.0f), angleForAmplitude (1.0f)), juce::PathStrokeType (0.6f));

    for (int percent = 0; percent <= 100; percent += 10)
    {
        const auto angle = angleForAmplitude ((float) percent / 100.0f);
        juce::Path tick;
        tick.startNewSubPath (polar (scaleRadius - 9.0f, angle));
        tick.lineTo (polar (scaleRadius - (percent % 50 == 0 ? 13.0f : 11.5f), angle));
        g.strokePath (tick, juce::PathStrokeType (0.6f));

        if (percent % 50 == 0)
            g.fillPath (typography.text (juce::String (percent), 3.6f, polar (scaleRadius - 18.0f, angle), juce::Justification::centred));
    }

    g.setColour (ink);
    g.fillPath (typography.text ("VU", 9.0f, { pivot.x, window.getBottom() - 20.0f }, juce::Justification::centred, 0.08f));

    // The face sits a little below the bezel: shade along its top edge.
    drawInnerShadow (g, face, scale, 3.0f, { 0.0f, 2.0f }, juce::Colours::black.withAlpha (lit ? 0.45f : 0.65f));
}

juce::Image drawNeedleStrip (int frameCount)
{
    const auto area = PanelLayout::vuNeedle.toFloat();
    const auto pixelWidth = juce::roundToInt (area.getWidth() * scale);
    const auto pixelHeight = juce::roundToInt (area.getHeight() * scale);

    return drawFilmStrip (pixelWidth, pixelHeight, frameCount, 1, scale, [&] (juce::Graphics& g, int frame, int)
    {
        // Work in panel coordinates within the needle area.
        g.addTransform (juce::AffineTransform::translation (-area.getX(), -area.getY()));

        juce::Path clip;
        clip.addRoundedRectangle (window, 3.5f);
        g.reduceClipRegion (clip);

        const auto angle = angleForAmplitude ((float) frame / (float) (frameCount - 1));

        juce::Path needle;
        needle.startNewSubPath (polar (40.0f, angle));
        needle.lineTo (polar (needleLength, angle));

        juce::Path needleShape;
        juce::PathStrokeType (1.1f).createStrokedPath (needleShape, needle);
        drawShadow (g, needleShape, scale, 1.2f, { 1.2f, 1.8f }, juce::Colours::black.withAlpha (0.35f));

        g.setColour (juce::Colour (0xff141210));
        g.strokePath (needle, juce::PathStrokeType (1.1f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        // Glass over the face: a faint diagonal sheen.
        juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.0f), window.getX() + 40.0f, window.getY(),
                                    juce::Colours::white.withAlpha (0.0f), window.getX() + 140.0f, window.getBottom(), false);
        sheen.addColour (0.45, juce::Colours::white.withAlpha (0.10f));
        sheen.addColour (0.6, juce::Colours::white.withAlpha (0.02f));
        g.setGradientFill (sheen);
        g.fillRect (window);
    });
}
} // namespace OVN::Artwork::VuMeter
