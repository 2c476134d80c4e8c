#include "Knobs.h"

#include "Effects.h"
#include "Palette.h"
#include "PanelLayout.h"

#include <cmath>

namespace OVN::Artwork
{
namespace
{
using juce::MathConstants;

constexpr auto scale = PanelLayout::pixelScale;

juce::Point<float> polar (juce::Point<float> centre, float radius, float angle)
{
    // Angles run clockwise from twelve o'clock, as the toolkit's rotary sliders count them.
    return centre + juce::Point<float> (radius * std::sin (angle), -radius * std::cos (angle));
}

/** A disc of spun aluminium, diameter pixels across: the concentric tool marks catch the light from the top left
    in two opposite fans, which do not move when the knob turns.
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

    for (auto& ring : rings)
    {
        drift = 0.7f * drift + 0.3f * (random.nextFloat() * 2.0f - 1.0f);
        ring = drift + 0.35f * (random.nextFloat() * 2.0f - 1.0f);
    }

    const auto lightAngle = -0.25f * MathConstants<float>::pi;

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

            // A narrow chamfer at the rim: lit at the top left, in shade at the bottom right.
            const auto rimDepth = juce::jlimit (0.0f, 1.0f, (distance - (radius - 3.0f)) / 3.0f);
            const auto rimLight = -std::cos (angle - lightAngle) * rimDepth;

            auto level = 0.50f + 0.42f * fan + 0.035f * ring + 0.22f * rimLight;
            level = juce::jlimit (0.0f, 1.0f, level);

            const auto value = (float) (level * 255.0f);
            const auto alpha = coverage;
            data.setPixelColour (x, y,
                                 juce::Colour::fromFloatRGBA (value / 255.0f * 0.97f, value / 255.0f * 0.98f,
                                                              value / 255.0f, alpha));
        }
    }

    return disc;
}

void drawPixelImage (juce::Graphics& g, const juce::Image& image, juce::Point<float> centre)
{
    // Pixel images are drawn one to one: their top-left corner on a whole pixel of the strip.
    const auto x = std::round (centre.x * scale - (float) image.getWidth() * 0.5f);
    const auto y = std::round (centre.y * scale - (float) image.getHeight() * 0.5f);
    g.drawImageTransformed (image, juce::AffineTransform::translation (x, y).scaled (1.0f / scale));
}

struct RoundKnobParts
{
    float size;
    float skirtRadius, capRadius;
    juce::Image cap;

    explicit RoundKnobParts (float knobSize)
        : size (knobSize),
          skirtRadius (0.315f * knobSize),
          capRadius (0.235f * knobSize),
          cap (spunMetalDisc (juce::roundToInt (2.0f * capRadius * scale), (juce::int64) (knobSize * 131.0f)))
    {
    }

    void paint (juce::Graphics& g, float angle) const
    {
        const juce::Point<float> centre (size * 0.5f, size * 0.5f);
        const auto skirtBounds = juce::Rectangle<float> (2.0f * skirtRadius, 2.0f * skirtRadius).withCentre (centre);

        juce::Path skirt;
        skirt.addEllipse (skirtBounds);
        drawShadow (g, skirt, scale, 0.045f * size, { 0.025f * size, 0.05f * size }, juce::Colours::black.withAlpha (0.75f));
        drawShadow (g, skirt, scale, 0.012f * size, { 0.006f * size, 0.012f * size }, juce::Colours::black.withAlpha (0.6f));

        // The skirt: black, lit from the top left.
        g.setGradientFill (juce::ColourGradient (Palette::knobBodyLight, polar (centre, skirtRadius, -0.25f * MathConstants<float>::pi),
                                                 Palette::knobBody, polar (centre, skirtRadius, 0.75f * MathConstants<float>::pi), false));
        g.fillPath (skirt);

        // Knurling: fine ridges round the edge, turning with the knob.
        const auto ridgeCount = size > 100.0f ? 72 : 48;
        const auto inner = skirtRadius - 0.05f * size;

        for (int i = 0; i < ridgeCount; ++i)
        {
            const auto a = angle + MathConstants<float>::twoPi * (float) i / (float) ridgeCount;
            const auto facing = std::cos (a + 0.25f * MathConstants<float>::pi);
            juce::Path ridge;
            ridge.startNewSubPath (polar (centre, inner, a));
            ridge.lineTo (polar (centre, skirtRadius - 0.004f * size, a));
            g.setColour (juce::Colours::white.withAlpha (0.05f + 0.09f * juce::jmax (0.0f, -facing)));
            g.strokePath (ridge, juce::PathStrokeType (0.012f * size));
            g.setColour (juce::Colours::black.withAlpha (0.5f));
            ridge.applyTransform (juce::AffineTransform::rotation (MathConstants<float>::pi / (float) ridgeCount, centre.x, centre.y));
            g.strokePath (ridge, juce::PathStrokeType (0.01f * size));
        }

        // A bevelled step between skirt and cap.
        const auto stepBounds = juce::Rectangle<float> (2.0f * (capRadius + 0.03f * size), 2.0f * (capRadius + 0.03f * size)).withCentre (centre);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff54585d), stepBounds.getTopLeft(),
                                                 juce::Colour (0xff0b0c0d), stepBounds.getBottomRight(), false));
        g.fillEllipse (stepBounds);

        // The pointer line on the skirt.
        juce::Path pointer;
        pointer.startNewSubPath (polar (centre, capRadius + 0.035f * size, angle));
        pointer.lineTo (polar (centre, skirtRadius - 0.015f * size, angle));
        g.setColour (Palette::legend);
        g.strokePath (pointer, juce::PathStrokeType (0.032f * size, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        drawPixelImage (g, cap, centre);

        // The cap's engraved index: a dark groove with its lower lip catching the light.
        juce::Path groove;
        groove.startNewSubPath (polar (centre, 0.45f * capRadius, angle));
        groove.lineTo (polar (centre, 0.9f * capRadius, angle));
        g.setColour (juce::Colours::white.withAlpha (0.55f));
        g.strokePath (groove, juce::PathStrokeType (0.022f * size, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                      juce::AffineTransform::translation (0.0f, 0.006f * size));
        g.setColour (juce::Colour (0xff2a2c2f));
        g.strokePath (groove, juce::PathStrokeType (0.018f * size, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
};

/** The pointer of a rotary switch knob, pointing up from the origin: a long tapering nose, a rounded tail. */
juce::Path pointerBar (float size)
{
    juce::Path bar;
    bar.startNewSubPath (0.0f, -0.405f * size);
    bar.cubicTo (0.03f * size, -0.39f * size, 0.085f * size, -0.2f * size, 0.11f * size, -0.04f * size);
    bar.cubicTo (0.125f * size, 0.08f * size, 0.105f * size, 0.235f * size, 0.0f, 0.245f * size);
    bar.cubicTo (-0.105f * size, 0.235f * size, -0.125f * size, 0.08f * size, -0.11f * size, -0.04f * size);
    bar.cubicTo (-0.085f * size, -0.2f * size, -0.03f * size, -0.39f * size, 0.0f, -0.405f * size);
    bar.closeSubPath();
    return bar;
}
} // namespace

juce::Image drawRoundKnobStrip (float size, int frameCount)
{
    const RoundKnobParts parts (size);
    const auto frameSize = juce::roundToInt (size * scale);

    return drawFilmStrip (frameSize, frameSize, frameCount, 1, scale, [&] (juce::Graphics& g, int frame, int)
    {
        parts.paint (g, PanelLayout::angleForProportion ((float) frame / (float) (frameCount - 1)));
    });
}

juce::Image drawSelectorKnobStrip (float size, int positionCount)
{
    const auto frameSize = juce::roundToInt (size * scale);

    return drawFilmStrip (frameSize, frameSize, positionCount, 1, scale, [&] (juce::Graphics& g, int frame, int)
    {
        const juce::Point<float> centre (size * 0.5f, size * 0.5f);
        const auto angle = PanelLayout::angleForProportion ((float) frame / (float) (positionCount - 1));
        auto bar = pointerBar (size);
        bar.applyTransform (juce::AffineTransform::rotation (angle).translated (centre));
        const auto skirtBounds = juce::Rectangle<float> (0.46f * size, 0.46f * size).withCentre (centre);

        juce::Path outline (bar);
        outline.addEllipse (skirtBounds);
        outline.setUsingNonZeroWinding (true);
        drawShadow (g, outline, scale, 0.04f * size, { 0.025f * size, 0.05f * size }, juce::Colours::black.withAlpha (0.75f));
        drawShadow (g, outline, scale, 0.01f * size, { 0.005f * size, 0.01f * size }, juce::Colours::black.withAlpha (0.6f));

        // A round black skirt under a glossy bakelite pointer, both lit from the top left whatever the angle.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3a3d42), skirtBounds.getTopLeft(),
                                                 juce::Colour (0xff0b0c0d), skirtBounds.getBottomRight(), false));
        g.fillEllipse (skirtBounds);
        g.setColour (juce::Colours::white.withAlpha (0.12f));
        g.drawEllipse (skirtBounds.reduced (0.4f), 0.5f);

        const auto barBounds = bar.getBounds();
        drawShadow (g, bar, scale, 0.012f * size, { 0.006f * size, 0.012f * size }, juce::Colours::black.withAlpha (0.7f));
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff4a4e54), barBounds.getTopLeft(),
                                                 juce::Colour (0xff0e0f10), barBounds.getBottomRight(), false));
        g.fillPath (bar);

        // The gloss: a soft highlight toward the light and a bright rim on the lit edge.
        juce::ColourGradient gloss (juce::Colours::white.withAlpha (0.22f), centre.x - 0.1f * size, centre.y - 0.12f * size,
                                    juce::Colours::white.withAlpha (0.0f), centre.x + 0.05f * size, centre.y + 0.05f * size, true);
        g.setGradientFill (gloss);
        g.fillPath (bar);
        g.setColour (juce::Colours::white.withAlpha (0.2f));
        g.strokePath (bar, juce::PathStrokeType (0.008f * size));

        // The white index inlaid along the nose.
        juce::Path index;
        index.startNewSubPath (polar (centre, 0.1f * size, angle));
        index.lineTo (polar (centre, 0.355f * size, angle));
        g.setColour (Palette::legend);
        g.strokePath (index, juce::PathStrokeType (0.026f * size, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    });
}
} // namespace OVN::Artwork
