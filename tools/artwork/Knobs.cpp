#include "Knobs.h"

#include "Effects.h"
#include "Palette.h"
#include "PanelLayout.h"

#include <cmath>

namespace OVN::Artwork
{
namespace
{
using juce::Colour;
namespace Colours = juce::Colours;
using juce::MathConstants;
using juce::PathStrokeType;
using PanelLayout::pointOnCircle;

constexpr auto scale = PanelLayout::pixelScale;

// The light falls from the top left on every part.
constexpr auto lightAngle = -0.25f * MathConstants<float>::pi;

const PathStrokeType roundedStroke (float width)
{
    return PathStrokeType (width, PathStrokeType::curved, PathStrokeType::rounded);
}

/** A disc of spun aluminium, diameter pixels across. The concentric tool marks catch the light in two opposite
    fans, which stay where they are when the knob turns; a narrow chamfer at the rim is lit toward the light.
*/
juce::Image spunMetalDisc (int diameter, juce::int64 seed)
{
    juce::Image disc (juce::Image::ARGB, diameter, diameter, true);
    juce::Image::BitmapData data (disc, juce::Image::BitmapData::writeOnly);
    juce::Random random (seed);

    const auto radius = (float) diameter * 0.5f;
    const auto ringCount = diameter + 2;
    std::vector<float> rings ((size_t) ringCount);
    auto drift = 0.0f;

    // The brightness of each tool mark, in half-pixel rings: a slow drift with fine scatter.
    for (auto& ring : rings)
    {
        drift = 0.7f * drift + 0.3f * (random.nextFloat() * 2.0f - 1.0f);
        ring = drift + 0.35f * (random.nextFloat() * 2.0f - 1.0f);
    }

    for (int y = 0; y < diameter; ++y)
    {
        for (int x = 0; x < diameter; ++x)
        {
            const auto dx = (float) x + 0.5f - radius;
            const auto dy = (float) y + 0.5f - radius;
            const auto distance = std::sqrt (dx * dx + dy * dy);
            const auto coverage = juce::jlimit (0.0f, 1.0f, radius - distance + 0.5f);

            if (coverage <= 0.0f)
                continue;

            const auto angle = std::atan2 (dx, -dy);
            const auto fan = std::pow (0.5f + 0.5f * std::cos (2.0f * (angle - lightAngle)), 4.0f);
            const auto ring = rings[(size_t) juce::jlimit (0, ringCount - 1, (int) (distance * 2.0f))];
            const auto rimDepth = juce::jlimit (0.0f, 1.0f, (distance - (radius - 3.0f)) / 3.0f);
            const auto rimLight = -std::cos (angle - lightAngle) * rimDepth;
            const auto level = juce::jlimit (0.0f, 1.0f, 0.5f + 0.42f * fan + 0.035f * ring + 0.22f * rimLight);

            // Aluminium is a touch cooler than neutral grey.
            data.setPixelColour (x, y, Colour::fromFloatRGBA (level * 0.97f, level * 0.98f, level, coverage));
        }
    }

    return disc;
}

/** Draws an image made at the strip's resolution one to one, centred as near to centre as whole pixels allow. */
void drawPixelImage (juce::Graphics& g, const juce::Image& image, juce::Point<float> centre)
{
    const auto x = std::round (centre.x * scale - (float) image.getWidth() * 0.5f);
    const auto y = std::round (centre.y * scale - (float) image.getHeight() * 0.5f);
    g.drawImageTransformed (image, juce::AffineTransform::translation (x, y).scaled (1.0f / scale));
}

/** The round knob's parts, sized for one knob size; the cap is drawn once and reused by every frame. */
class RoundKnob
{
public:
    explicit RoundKnob (float knobSize)
        : size (knobSize),
          centre (knobSize * 0.5f, knobSize * 0.5f),
          skirtRadius (0.315f * knobSize),
          capRadius (0.235f * knobSize),
          cap (spunMetalDisc (juce::roundToInt (2.0f * capRadius * scale), (juce::int64) (knobSize * 131.0f)))
    {
    }

    void paint (juce::Graphics& g, float angle) const
    {
        const auto skirtBounds = juce::Rectangle<float> (2.0f * skirtRadius, 2.0f * skirtRadius).withCentre (centre);
        juce::Path skirt;
        skirt.addEllipse (skirtBounds);
        drawShadow (g, skirt, scale, 0.045f * size, { 0.025f * size, 0.05f * size }, Colours::black.withAlpha (0.75f));
        drawShadow (g, skirt, scale, 0.012f * size, { 0.006f * size, 0.012f * size }, Colours::black.withAlpha (0.6f));

        const auto lit = pointOnCircle (centre, skirtRadius, lightAngle);
        const auto shaded = pointOnCircle (centre, skirtRadius, lightAngle + MathConstants<float>::pi);
        g.setGradientFill (juce::ColourGradient (Palette::knobBodyLight, lit, Palette::knobBody, shaded, false));
        g.fillPath (skirt);

        paintKnurling (g, angle);

        // A bevelled step between skirt and cap.
        const auto stepRadius = capRadius + 0.03f * size;
        const auto step = juce::Rectangle<float> (2.0f * stepRadius, 2.0f * stepRadius).withCentre (centre);
        g.setGradientFill (juce::ColourGradient (Colour (0xff54585d), step.getTopLeft(),
                                                 Colour (0xff0b0c0d), step.getBottomRight(), false));
        g.fillEllipse (step);

        juce::Path pointer;
        pointer.startNewSubPath (pointOnCircle (centre, capRadius + 0.035f * size, angle));
        pointer.lineTo (pointOnCircle (centre, skirtRadius - 0.015f * size, angle));
        g.setColour (Palette::legend);
        g.strokePath (pointer, roundedStroke (0.032f * size));

        drawPixelImage (g, cap, centre);

        // The cap's engraved index: a dark groove whose lower lip catches the light.
        juce::Path groove;
        groove.startNewSubPath (pointOnCircle (centre, 0.45f * capRadius, angle));
        groove.lineTo (pointOnCircle (centre, 0.9f * capRadius, angle));
        g.setColour (Colours::white.withAlpha (0.55f));
        g.strokePath (groove, roundedStroke (0.022f * size), juce::AffineTransform::translation (0.0f, 0.006f * size));
        g.setColour (Colour (0xff2a2c2f));
        g.strokePath (groove, roundedStroke (0.018f * size));
    }

private:
    /** Fine ridges round the edge of the skirt, turning with the knob; those facing the light are brighter. */
    void paintKnurling (juce::Graphics& g, float angle) const
    {
        const auto ridgeCount = size > 100.0f ? 72 : 48;
        const auto inner = skirtRadius - 0.05f * size;
        const auto halfPitch = MathConstants<float>::pi / (float) ridgeCount;

        for (int i = 0; i < ridgeCount; ++i)
        {
            const auto ridgeAngle = angle + 2.0f * halfPitch * (float) i;
            const auto facing = std::cos (ridgeAngle - lightAngle);

            juce::Path crest;
            crest.startNewSubPath (pointOnCircle (centre, inner, ridgeAngle));
            crest.lineTo (pointOnCircle (centre, skirtRadius - 0.004f * size, ridgeAngle));
            g.setColour (Colours::white.withAlpha (0.05f + 0.09f * juce::jmax (0.0f, facing)));
            g.strokePath (crest, PathStrokeType (0.012f * size));

            juce::Path trough;
            trough.startNewSubPath (pointOnCircle (centre, inner, ridgeAngle + halfPitch));
            trough.lineTo (pointOnCircle (centre, skirtRadius - 0.004f * size, ridgeAngle + halfPitch));
            g.setColour (Colours::black.withAlpha (0.5f));
            g.strokePath (trough, PathStrokeType (0.01f * size));
        }
    }

    float size;
    juce::Point<float> centre;
    float skirtRadius;
    float capRadius;
    juce::Image cap;
};

/** The pointer of a rotary switch knob, pointing up from the origin: a long tapering nose and a rounded tail. */
juce::Path pointerBar (float size)
{
    const auto s = [size] (float x, float y) { return juce::Point<float> (x * size, y * size); };

    juce::Path bar;
    bar.startNewSubPath (s (0.0f, -0.405f));
    bar.cubicTo (s (0.03f, -0.39f), s (0.085f, -0.2f), s (0.11f, -0.04f));
    bar.cubicTo (s (0.125f, 0.08f), s (0.105f, 0.235f), s (0.0f, 0.245f));
    bar.cubicTo (s (-0.105f, 0.235f), s (-0.125f, 0.08f), s (-0.11f, -0.04f));
    bar.cubicTo (s (-0.085f, -0.2f), s (-0.03f, -0.39f), s (0.0f, -0.405f));
    bar.closeSubPath();
    return bar;
}

void paintSelectorKnob (juce::Graphics& g, float size, float angle)
{
    const juce::Point<float> centre (size * 0.5f, size * 0.5f);
    auto bar = pointerBar (size);
    bar.applyTransform (juce::AffineTransform::rotation (angle).translated (centre));
    const auto skirtBounds = juce::Rectangle<float> (0.46f * size, 0.46f * size).withCentre (centre);

    juce::Path outline (bar);
    outline.addEllipse (skirtBounds);
    drawShadow (g, outline, scale, 0.04f * size, { 0.025f * size, 0.05f * size }, Colours::black.withAlpha (0.75f));
    drawShadow (g, outline, scale, 0.01f * size, { 0.005f * size, 0.01f * size }, Colours::black.withAlpha (0.6f));

    // A round black skirt under a glossy bakelite pointer, both lit from the top left whatever the angle.
    g.setGradientFill (juce::ColourGradient (Colour (0xff3a3d42), skirtBounds.getTopLeft(),
                                             Colour (0xff0b0c0d), skirtBounds.getBottomRight(), false));
    g.fillEllipse (skirtBounds);
    g.setColour (Colours::white.withAlpha (0.12f));
    g.drawEllipse (skirtBounds.reduced (0.4f), 0.5f);

    const auto barBounds = bar.getBounds();
    drawShadow (g, bar, scale, 0.012f * size, { 0.006f * size, 0.012f * size }, Colours::black.withAlpha (0.7f));
    g.setGradientFill (juce::ColourGradient (Colour (0xff4a4e54), barBounds.getTopLeft(),
                                             Colour (0xff0e0f10), barBounds.getBottomRight(), false));
    g.fillPath (bar);

    // The gloss: a soft highlight toward the light and a bright rim.
    const auto glossCentre = centre + juce::Point<float> (-0.1f, -0.12f) * size;
    const auto glossEdge = centre + juce::Point<float> (0.05f, 0.05f) * size;
    g.setGradientFill (juce::ColourGradient (Colours::white.withAlpha (0.22f), glossCentre,
                                             Colours::white.withAlpha (0.0f), glossEdge, true));
    g.fillPath (bar);
    g.setColour (Colours::white.withAlpha (0.2f));
    g.strokePath (bar, PathStrokeType (0.008f * size));

    // The white index inlaid along the nose.
    juce::Path index;
    index.startNewSubPath (pointOnCircle (centre, 0.1f * size, angle));
    index.lineTo (pointOnCircle (centre, 0.355f * size, angle));
    g.setColour (Palette::legend);
    g.strokePath (index, roundedStroke (0.026f * size));
}

float frameAngle (int frame, int frameCount)
{
    return PanelLayout::angleForProportion ((float) frame / (float) (frameCount - 1));
}
} // namespace

juce::Image drawRoundKnobStrip (float size, int frameCount)
{
    const RoundKnob knob (size);
    const auto frameSize = juce::roundToInt (size * scale);

    return drawFilmStrip (frameSize, frameSize, frameCount, 1, scale, [&] (juce::Graphics& g, int frame, int)
    {
        knob.paint (g, frameAngle (frame, frameCount));
    });
}

juce::Image drawSelectorKnobStrip (float size, int positionCount)
{
    const auto frameSize = juce::roundToInt (size * scale);

    return drawFilmStrip (frameSize, frameSize, positionCount, 1, scale, [&] (juce::Graphics& g, int frame, int)
    {
        paintSelectorKnob (g, size, frameAngle (frame, positionCount));
    });
}
} // namespace OVN::Artwork
