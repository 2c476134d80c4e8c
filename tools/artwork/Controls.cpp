#include "Controls.h"

#include "Effects.h"
#include "Palette.h"
#include "PanelLayout.h"
#include "Typography.h"

#include <cmath>

namespace OVN::Artwork
{
namespace
{
constexpr auto scale = PanelLayout::pixelScale;

int pixels (float logical)
{
    return juce::roundToInt (logical * scale);
}
} // namespace

juce::Image drawLedStrip (int segmentCount)
{
    const auto bounds = PanelLayout::inputStrip.toFloat().withZeroOrigin();
    constexpr float pitch = 5.0f;
    constexpr float margin = 5.0f;

    return drawFilmStrip (pixels (bounds.getWidth()), pixels (bounds.getHeight()), segmentCount + 1, 1, scale,
                          [&] (juce::Graphics& g, int frame, int)
    {
        // The slot: a black recess the full size of the strip.
        juce::Path slot;
        slot.addRoundedRectangle (bounds.reduced (0.5f), 4.0f);
        g.setColour (Palette::recess);
        g.fillPath (slot);

        juce::Image glow (juce::Image::ARGB, pixels (bounds.getWidth()), pixels (bounds.getHeight()), true);
        juce::Graphics glowGraphics (glow);
        glowGraphics.addTransform (juce::AffineTransform::scale (scale));

        for (int i = 0; i < segmentCount; ++i)
        {
            const auto bottom = bounds.getBottom() - margin - pitch * (float) i;
            const auto segment = juce::Rectangle<float> (9.0f, bottom - 3.5f, bounds.getWidth() - 18.0f, 3.5f);
            const auto lit = i < frame;

            // Warm amber at the foot of the bar, turning orange toward the top.
            const auto position = (float) i / (float) (segmentCount - 1);
            const auto colour = Palette::amber.withRotatedHue (-0.035f * position);

            if (lit)
            {
                g.setGradientFill (juce::ColourGradient (colour.brighter (0.5f), segment.getCentreX(), segment.getY(),
                                                         colour, segment.getCentreX(), segment.getBottom(), false));
                g.fillRoundedRectangle (segment, 0.8f);
                glowGraphics.setColour (colour);
                glowGraphics.fillRoundedRectangle (segment.expanded (1.0f), 1.0f);
            }
            else
            {
                g.setColour (Palette::amberDark.withRotatedHue (-0.035f * position));
                g.fillRoundedRectangle (segment, 0.8f);
                g.setColour (juce::Colours::white.withAlpha (0.05f));
                g.drawHorizontalLine (juce::roundToInt (segment.getY()), segment.getX() + 0.5f, segment.getRight() - 0.5f);
            }
        }

        blur (glow, 3.0f * scale);
        g.setOpacity (0.8f);
        g.drawImageTransformed (glow, juce::AffineTransform::scale (1.0f / scale));
        g.setOpacity (1.0f);

        drawInnerShadow (g, slot, scale, 2.5f, { 0.0f, 1.5f }, juce::Colours::black.withAlpha (0.9f));
    });
}

juce::Image drawGainHandle()
{
    return drawImage (138, 42, scale, [] (juce::Graphics& g)
    {
        const juce::Rectangle<float> cap (10.5f, 1.5f, 49.0f, 17.5f);
        juce::Path body;
        body.addRoundedRectangle (cap, 2.5f);
        drawShadow (g, body, scale, 1.0f, { 0.0f, 1.2f }, juce::Colours::black.withAlpha (0.8f));

        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff4a4d52), cap.getX(), cap.getY(),
                                                 juce::Colour (0xff141517), cap.getX(), cap.getBottom(), false));
        g.fillPath (body);

        // The concave top: ridges that catch the light on their upper edges.
        for (int i = 0; i < 6; ++i)
        {
            const auto y = cap.getY() + 2.5f + 2.1f * (float) i + (i >= 3 ? 4.2f : 0.0f);

            if (y > cap.getBottom() - 2.0f)
                break;

            g.setColour (juce::Colours::white.withAlpha (0.12f));
            g.fillRect (cap.getX() + 3.0f, y, cap.getWidth() - 6.0f, 0.5f);
            g.setColour (juce::Colours::black.withAlpha (0.35f));
            g.fillRect (cap.getX() + 3.0f, y + 0.5f, cap.getWidth() - 6.0f, 0.5f);
        }

        // The index line across the middle.
        g.setColour (Palette::legend);
        g.fillRect (cap.getX() + 1.5f, cap.getCentreY() - 0.6f, cap.getWidth() - 3.0f, 1.2f);

        g.setColour (juce::Colours::white.withAlpha (0.22f));
        g.drawRoundedRectangle (cap.reduced (0.3f), 2.3f, 0.5f);
    });
}

juce::Image drawPowerSwitch()
{
    return drawFilmStrip (50, 50, 2, 1, scale, [] (juce::Graphics& g, int frame, int)
    {
        const auto lit = frame == 1;
        const juce::Point<float> centre (12.5f, 12.5f);
        const auto bezel = juce::Rectangle<float> (22.0f, 22.0f).withCentre (centre);
        const auto lens = juce::Rectangle<float> (14.0f, 14.0f).withCentre (centre);

        juce::Path ring;
        ring.addEllipse (bezel);
        drawShadow (g, ring, scale, 1.0f, { 0.3f, 0.8f }, juce::Colours::black.withAlpha (0.85f));

        // A knurled chrome bezel round a jewel lens.
        g.setGradientFill (juce::ColourGradient (Palette::metalLight, bezel.getTopLeft(), Palette::metalDark, bezel.getBottomRight(), false));
        g.fillEllipse (bezel);
        g.setGradientFill (juce::ColourGradient (Palette::metalDark, bezel.getTopLeft(), Palette::metalLight, bezel.getBottomRight(), false));
        g.fillEllipse (bezel.reduced (2.0f));

        const auto base = lit ? Palette::powerRed : Palette::powerRedDark;
        juce::ColourGradient jewel (base.brighter (lit ? 0.6f : 0.2f), centre.x - 1.5f, centre.y - 1.5f,
                                    base.darker (lit ? 0.3f : 0.6f), lens.getRight(), lens.getBottom(), true);
        g.setGradientFill (jewel);
        g.fillEllipse (lens);

        if (lit)
        {
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xffffd0b0).withAlpha (0.9f), centre.x, centre.y,
                                                     Palette::powerRed.withAlpha (0.0f), centre.x + 6.5f, centre.y, true));
            g.fillEllipse (lens);
        }

        // The jewel's cut: a ring of facets round a flat table, and its specular highlight.
        g.setColour (juce::Colours::black.withAlpha (lit ? 0.12f : 0.25f));
        g.drawEllipse (lens.reduced (3.2f), 0.4f);

        for (int i = 0; i < 8; ++i)
        {
            const auto angle = juce::MathConstants<float>::twoPi * ((float) i + 0.5f) / 8.0f;
            const auto direction = juce::Point<float> (std::sin (angle), -std::cos (angle));
            g.drawLine ({ centre + direction * 3.8f, centre + direction * 6.8f }, 0.3f);
        }

        g.setColour (juce::Colours::white.withAlpha (lit ? 0.75f : 0.45f));
        g.fillEllipse (juce::Rectangle<float> (3.5f, 2.2f).withCentre (centre.translated (-2.6f, -3.4f)));
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.drawEllipse (lens, 0.5f);
    });
}

juce::Image drawStepButton (bool up)
{
    return drawFilmStrip (56, 56, 2, 1, scale, [up] (juce::Graphics& g, int frame, int)
    {
        const auto pressed = frame == 1;
        const auto bounds = juce::Rectangle<float> (28.0f, 28.0f);
        const auto cap = bounds.reduced (3.5f).translated (0.0f, pressed ? 0.6f : 0.0f);

        juce::Path body;
        body.addRoundedRectangle (cap, 3.5f);
        drawShadow (g, body, scale, pressed ? 0.6f : 1.2f, { 0.0f, pressed ? 0.4f : 1.2f }, juce::Colours::black.withAlpha (0.85f));

        g.setGradientFill (juce::ColourGradient (pressed ? juce::Colour (0xff2c2e31) : juce::Colour (0xff45484d), cap.getX(), cap.getY(),
                                                 pressed ? juce::Colour (0xff17181a) : juce::Colour (0xff1b1c1f), cap.getX(), cap.getBottom(), false));
        g.fillPath (body);
        g.setColour (juce::Colours::white.withAlpha (pressed ? 0.08f : 0.2f));
        g.drawRoundedRectangle (cap.reduced (0.4f), 3.1f, 0.6f);

        const auto centre = cap.getCentre();
        juce::Path arrow;
        arrow.addTriangle (centre.x - 4.0f, centre.y + (up ? 2.3f : -2.3f), centre.x + 4.0f, centre.y + (up ? 2.3f : -2.3f),
                           centre.x, centre.y + (up ? -3.2f : 3.2f));
        drawPrinted (g, arrow, pressed ? Palette::legendDim : Palette::legend);
    });
}

juce::Image drawDamperWheel (const Typography& typography)
{
    const auto bounds = PanelLayout::damperWheel.toFloat().withZeroOrigin();
    constexpr float drumRadius = 62.0f;
    constexpr float digitStep = juce::MathConstants<float>::twoPi / 10.0f;

    return drawFilmStrip (pixels (bounds.getWidth()), pixels (bounds.getHeight()), 10, 2, scale,
                          [&] (juce::Graphics& g, int frame, int column)
    {
        const auto backlit = column == 1;
        const auto centreY = bounds.getCentreY();

        // The drum: a black cylinder seen side on, brightest where it faces the viewer.
        juce::ColourGradient drum (juce::Colour (0xff050506), 0.0f, 0.0f, juce::Colour (0xff050506), 0.0f, bounds.getBottom(), false);
        drum.addColour (0.5, backlit ? juce::Colour (0xff2a1d10) : juce::Colour (0xff2c2e31));
        g.setGradientFill (drum);
        g.fillRect (bounds);

        // The digit on the face of the drum and its neighbours rolling away above and below it.
        for (int offset = -2; offset <= 2; ++offset)
        {
            const auto digit = (frame + offset + 10) % 10;
            const auto angle = digitStep * (float) offset;

            if (std::abs (angle) >= juce::MathConstants<float>::halfPi)
                continue;

            const auto y = centreY + drumRadius * std::sin (angle);
            const auto squash = std::cos (angle);
            auto outline = typography.text (juce::String (digit), 30.0f, { 0.0f, 0.0f }, juce::Justification::centred);
            outline.applyTransform (juce::AffineTransform::scale (1.0f, squash).translated (bounds.getCentreX(), y));

            const auto light = std::pow (squash, 2.5f);
            const auto ink = backlit ? Palette::amber : Palette::legend;
            g.setColour (ink.withMultipliedBrightness (0.25f + 0.75f * light).withAlpha (0.35f + 0.65f * light));
            g.fillPath (outline);

            if (backlit && offset == 0)
            {
                juce::Image glow (juce::Image::ARGB, pixels (bounds.getWidth()), pixels (bounds.getHeight()), true);
                {
                    juce::Graphics glowGraphics (glow);
                    glowGraphics.addTransform (juce::AffineTransform::scale (scale));
                    glowGraphics.setColour (Palette::amber);
                    glowGraphics.fillPath (outline);
                }
                blur (glow, 2.5f * scale);
                g.setOpacity (0.7f);
                g.drawImageTransformed (glow, juce::AffineTransform::scale (1.0f / scale));
                g.setOpacity (1.0f);
            }
        }

        // Ribs between the digits, and the shade of the curve toward the window's edges.
        for (int offset = -2; offset <= 2; ++offset)
        {
            const auto angle = digitStep * ((float) offset + 0.5f);

            if (std::abs (angle) >= juce::MathConstants<float>::halfPi)
                continue;

            const auto y = centreY + drumRadius * std::sin (angle);
            g.setColour (juce::Colours::black.withAlpha (0.7f));
            g.fillRect (0.0f, y - 0.6f, bounds.getWidth(), 1.2f);
            g.setColour (juce::Colours::white.withAlpha (0.06f * std::cos (angle)));
            g.fillRect (0.0f, y + 0.6f, bounds.getWidth(), 0.6f);
        }

        juce::ColourGradient shade (juce::Colours::black.withAlpha (0.85f), 0.0f, 0.0f,
                                    juce::Colours::black.withAlpha (0.85f), 0.0f, bounds.getBottom(), false);
        shade.addColour (0.3, juce::Colours::black.withAlpha (0.0f));
        shade.addColour (0.7, juce::Colours::black.withAlpha (0.0f));
        g.setGradientFill (shade);
        g.fillRect (bounds);

        // Glass in front of the drum.
        g.setColour (juce::Colours::white.withAlpha (0.05f));
        g.fillRect (bounds.withHeight (bounds.getHeight() * 0.4f));
    });
}
} // namespace OVN::Artwork
