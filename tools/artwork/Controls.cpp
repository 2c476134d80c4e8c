/*
 * Draws the editor's LED bars, gain handle, power switch, step buttons and damper wheel in code,
 * without source bitmaps. Shapes are laid out in logical pixels and rendered at
 * PanelLayout::pixelScale, while image and frame sizes are passed in real pixels. Controls with
 * several states go through drawFilmStrip, whose callback paints one frame from its frame and
 * column numbers. Within a frame the order of painting makes the depth: shadow and body first,
 * then markings and light, with the shading that must cover everything at the end.
 */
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
using juce::Colour;
namespace Colours = juce::Colours;
using juce::Rectangle;

constexpr auto scale = PanelLayout::pixelScale;

// Rounds to the nearest pixel, so that a product slightly under a whole number does not lose a row
// or column.
int pixels (float logical)
{
    return juce::roundToInt (logical * scale);
}

/** Paints glow over g: the shapes that paintGlow draws, blurred by sigma (logical pixels), at the given opacity. */
void drawGlow (juce::Graphics& g, Rectangle<float> area, float sigma, float opacity,
               const std::function<void (juce::Graphics&)>& paintGlow)
{
    // The shapes go into an image of their own, since a blur on g would smear what is already
    // there. Only the size of area is used: the glow is put back at the origin, so callers pass
    // bounds that start at (0, 0).
    auto glow = drawImage (pixels (area.getWidth()), pixels (area.getHeight()), scale, paintGlow);
    blur (glow, sigma * scale);
    g.setOpacity (opacity);
    // g already works in logical units, so the enlarged glow is scaled down by the same factor and
    // lands pixel for pixel.
    g.drawImageTransformed (glow, juce::AffineTransform::scale (1.0f / scale));
    // The opacity stays set on g, so it is put back for whatever is drawn next.
    g.setOpacity (1.0f);
}
} // namespace

// Frame n has the lowest n segments lit, which takes segmentCount + 1 frames. segmentCount must be
// at least 2, because the colour shift divides by segmentCount - 1.
juce::Image drawLedStrip (int segmentCount)
{
    const auto bounds = PanelLayout::inputStrip.toFloat().withZeroOrigin();

    // Segments every 5 logical pixels (10 in the strip) from 5 above the foot of the bar.
    constexpr float pitch = 5.0f;
    constexpr float margin = 5.0f;
    constexpr float segmentHeight = 3.5f;
    constexpr float inset = 9.0f;

    // Segment 0 is the lowest: it covers 8.5 to 5 above the foot, and segment 1 begins at 10,
    // leaving a gap of 1.5. With 45 segments the last one ends 228.5 above the foot, so the bar
    // must be at least that high.
    const auto segment = [&] (int i)
    {
        const auto bottom = bounds.getBottom() - margin - pitch * (float) i;
        return Rectangle<float> (inset, bottom - segmentHeight, bounds.getWidth() - 2.0f * inset, segmentHeight);
    };

    // Warm amber at the foot of the bar, turning orange toward the top.
    const auto colour = [&] (int i, Colour base)
    {
        // The shift grows evenly from 0 at the foot to -0.035 of the colour circle, about 13
        // degrees, at the top. Lit and dark segments get the same shift, so a segment keeps its
        // hue when it lights up.
        return base.withRotatedHue (-0.035f * (float) i / (float) (segmentCount - 1));
    };

    return drawFilmStrip (pixels (bounds.getWidth()), pixels (bounds.getHeight()), segmentCount + 1, 1, scale,
                          [&] (juce::Graphics& g, int lit, int)
    {
        juce::Path slot;
        slot.addRoundedRectangle (bounds.reduced (0.5f), 4.0f);
        g.setColour (Palette::recess);
        g.fillPath (slot);

        for (int i = 0; i < segmentCount; ++i)
        {
            const auto area = segment (i);

            if (i < lit)
            {
                const auto on = colour (i, Palette::amber);
                g.setGradientFill (lightFromAbove (on.brighter (0.5f), on, area));
                g.fillRoundedRectangle (area, 0.8f);
            }
            else
            {
                // Unlit segments are painted too, with a faint line on their upper edge, so the
                // scale stays readable at low levels.
                g.setColour (colour (i, Palette::amberDark));
                g.fillRoundedRectangle (area, 0.8f);
                g.setColour (Colours::white.withAlpha (0.05f));
                g.fillRect (area.withHeight (0.5f).reduced (0.5f, 0.0f));
            }
        }

        // Comes after all the segments so that the light also spills onto the recess and the dark
        // segments next to the lit ones. The shapes are 1 larger on each side than the segments,
        // which lets the blur reach past their edges.
        drawGlow (g, bounds, 3.0f, 0.8f, [&] (juce::Graphics& glow)
        {
            for (int i = 0; i < lit; ++i)
            {
                glow.setColour (colour (i, Palette::amber));
                glow.fillRoundedRectangle (segment (i).expanded (1.0f), 1.0f);
            }
        });

        // Goes on top of segments and glow, which makes both look sunk below the edge of the slot.
        drawInnerShadow (g, slot, scale, 2.5f, { 0.0f, 1.5f }, Colours::black.withAlpha (0.9f));
    });
}

juce::Image drawGainHandle()
{
    // 138 by 42 pixels are 69 by 21 logical ones. The cap ends at 19, which leaves room beneath it
    // for the shadow.
    return drawImage (138, 42, scale, [] (juce::Graphics& g)
    {
        // The slider shows x 0 to 60 of the handle's 69: the cap spans 10 to 60, centred over the LED bar.
        const Rectangle<float> cap (10.5f, 1.5f, 49.0f, 17.5f);
        juce::Path body;
        body.addRoundedRectangle (cap, 2.5f);
        drawShadow (g, body, scale, 1.0f, { 0.0f, 1.2f }, Colours::black.withAlpha (0.8f));

        g.setGradientFill (lightFromAbove (Colour (0xff4a4d52), Colour (0xff141517), cap));
        g.fillPath (body);

        // The concave top: two groups of ridges that catch the light on their upper edges.
        for (int i = 0; i < 6; ++i)
        {
            // The first three ridges lie 2.5, 4.6 and 6.7 below the cap's top. The extra 4.2 moves
            // the fourth to 13.0, and the gap holds the index line, which runs from 8.15 to 9.35.
            const auto y = cap.getY() + 2.5f + 2.1f * (float) i + (i >= 3 ? 4.2f : 0.0f);
            const auto ridge = Rectangle<float> (cap.getX() + 3.0f, y, cap.getWidth() - 6.0f, 0.5f);
            g.setColour (Colours::white.withAlpha (0.12f));
            g.fillRect (ridge);
            g.setColour (Colours::black.withAlpha (0.35f));
            g.fillRect (ridge.translated (0.0f, 0.5f));
        }

        // The rounded ends fall away into shade.
        juce::ColourGradient ends (Colours::black.withAlpha (0.45f), cap.getX(), 0.0f,
                                   Colours::black.withAlpha (0.45f), cap.getRight(), 0.0f, false);
        // Over the cap's width of 49 the shade fades out within 8.8 of either end and leaves the
        // middle clear. Filling the body's path rather than a rectangle keeps it inside the
        // rounded corners.
        ends.addColour (0.18, Colours::transparentBlack);
        ends.addColour (0.82, Colours::transparentBlack);
        g.setGradientFill (ends);
        g.fillPath (body);

        // The index line across the middle and the lit front edge.
        g.setColour (Palette::legend);
        // Painted after the shaded ends, so the line keeps its full brightness across the cap.
        g.fillRect (cap.getX() + 1.5f, cap.getCentreY() - 0.6f, cap.getWidth() - 3.0f, 1.2f);
        g.setColour (Colours::white.withAlpha (0.3f));
        g.fillRect (cap.getX() + 2.5f, cap.getY() + 0.6f, cap.getWidth() - 5.0f, 0.5f);
        g.setColour (Colours::white.withAlpha (0.22f));
        g.drawRoundedRectangle (cap.reduced (0.3f), 2.3f, 0.5f);
    });
}

juce::Image drawPowerSwitch()
{
    // Frames are 25 logical pixels square, so the 22 wide bezel around (12.5, 12.5) leaves 1.5 on
    // each side for its shadow.
    return drawFilmStrip (50, 50, 2, 1, scale, [] (juce::Graphics& g, int frame, int)
    {
        const auto lit = frame == 1;
        const juce::Point<float> centre (12.5f, 12.5f);
        const auto bezel = Rectangle<float> (22.0f, 22.0f).withCentre (centre);
        const auto lens = Rectangle<float> (14.0f, 14.0f).withCentre (centre);

        juce::Path ring;
        ring.addEllipse (bezel);
        drawShadow (g, ring, scale, 1.0f, { 0.3f, 0.8f }, Colours::black.withAlpha (0.85f));

        // A chrome bezel, its inner slope facing away from the light, round a jewel lens.
        g.setGradientFill (lightFromTopLeft (Palette::metalLight, Palette::metalDark, bezel));
        g.fillEllipse (bezel);
        // The same two colours in reverse order, 2 further in: where the outer rim is light the
        // inner slope is dark, which reads as a hollow.
        g.setGradientFill (lightFromTopLeft (Palette::metalDark, Palette::metalLight, bezel));
        g.fillEllipse (bezel.reduced (2.0f));

        const auto base = lit ? Palette::powerRed : Palette::powerRedDark;
        // A radial gradient that starts up and left of the centre, so that the lens looks domed
        // and lit from the same side as the bezel.
        g.setGradientFill (juce::ColourGradient (base.brighter (lit ? 0.6f : 0.2f), centre.translated (-1.5f, -1.5f),
                                                 base.darker (lit ? 0.3f : 0.6f), lens.getBottomRight(), true));
        g.fillEllipse (lens);

        if (lit)
        {
            // The lamp's hot spot fades to nothing 6.5 from the centre, just inside the lens
            // radius of 7, so it leaves no visible edge.
            g.setGradientFill (juce::ColourGradient (Colour (0xffffd0b0).withAlpha (0.9f), centre,
                                                     Palette::powerRed.withAlpha (0.0f), centre.translated (6.5f, 0.0f),
                                                     true));
            g.fillEllipse (lens);
        }

        // The jewel's cut: a ring of facets round a flat table, and its specular highlight.
        g.setColour (Colours::black.withAlpha (lit ? 0.12f : 0.25f));
        // 14 less 3.2 on each side is a circle of radius 3.8, the same radius at which the facet
        // lines below begin.
        g.drawEllipse (lens.reduced (3.2f), 0.4f);

        for (int i = 0; i < 8; ++i)
        {
            // The half step turns the eight lines, 45 degrees apart, by 22.5 degrees, so none of
            // them lies on an axis.
            const auto angle = juce::MathConstants<float>::twoPi * ((float) i + 0.5f) / 8.0f;
            const juce::Line<float> facet (PanelLayout::pointOnCircle (centre, 3.8f, angle),
                                           PanelLayout::pointOnCircle (centre, 6.8f, angle));
            g.drawLine (facet, 0.3f);
        }

        g.setColour (Colours::white.withAlpha (lit ? 0.75f : 0.45f));
        g.fillEllipse (Rectangle<float> (3.5f, 2.2f).withCentre (centre.translated (-2.6f, -3.4f)));
        g.setColour (Colours::black.withAlpha (0.6f));
        g.drawEllipse (lens, 0.5f);
    });
}

juce::Image drawStepButton (bool up)
{
    return drawFilmStrip (56, 56, 2, 1, scale, [up] (juce::Graphics& g, int frame, int)
    {
        // Pressed, the cap sits lower and closer to the plate: a shorter, tighter shadow and less light.
        const auto pressed = frame == 1;
        // Within a frame of 28 the cap is 21 square, which leaves 3.5 around it. The pressed cap
        // moves down by 0.6 and still has room for its shadow.
        const auto cap = Rectangle<float> (28.0f, 28.0f).reduced (3.5f).translated (0.0f, pressed ? 0.6f : 0.0f);

        juce::Path body;
        body.addRoundedRectangle (cap, 3.5f);
        drawShadow (g, body, scale, pressed ? 0.6f : 1.2f, { 0.0f, pressed ? 0.4f : 1.2f },
                    Colours::black.withAlpha (0.85f));

        g.setGradientFill (pressed ? lightFromAbove (Colour (0xff2c2e31), Colour (0xff17181a), cap)
                                   : lightFromAbove (Colour (0xff45484d), Colour (0xff1b1c1f), cap));
        g.fillPath (body);
        g.setColour (Colours::white.withAlpha (pressed ? 0.08f : 0.2f));
        g.drawRoundedRectangle (cap.reduced (0.4f), 3.1f, 0.6f);

        const auto centre = cap.getCentre();
        // y grows downward, so -1 puts the tip 3.2 above the centre and the base 2.3 below it; 1
        // mirrors this for the down button.
        const auto direction = up ? -1.0f : 1.0f;
        juce::Path arrow;
        arrow.addTriangle (centre.translated (-4.0f, -2.3f * direction), centre.translated (4.0f, -2.3f * direction),
                           centre.translated (0.0f, 3.2f * direction));
        // The arrow is placed from the cap's centre, so it moves down with the pressed cap, and it
        // dims along with it.
        drawPrinted (g, arrow, pressed ? Palette::legendDim : Palette::legend);
    });
}

juce::Image drawDamperWheel (const Typography& typography)
{
    const auto bounds = PanelLayout::damperWheel.toFloat().withZeroOrigin();
    const auto centreY = bounds.getCentreY();
    constexpr float drumRadius = 62.0f;
    // Ten digits share the drum's circumference, 36 degrees each.
    constexpr float digitStep = juce::MathConstants<float>::twoPi / 10.0f;
    constexpr float halfPi = juce::MathConstants<float>::halfPi;

    return drawFilmStrip (pixels (bounds.getWidth()), pixels (bounds.getHeight()), 10, 2, scale,
                          [&] (juce::Graphics& g, int frame, int column)
    {
        const auto backlit = column == 1;

        // The drum: a black cylinder seen side on, brightest where it faces the viewer.
        juce::ColourGradient drum (Colour (0xff050506), 0.0f, 0.0f,
                                   Colour (0xff050506), 0.0f, bounds.getBottom(), false);
        drum.addColour (0.5, backlit ? Colour (0xff2a1d10) : Colour (0xff2c2e31));
        g.setGradientFill (drum);
        g.fillRect (bounds);

        // The digit facing the window and its neighbours rolling away above and below, squashed by the curve.
        for (int offset = -2; offset <= 2; ++offset)
        {
            // The angle is measured from the front of the drum. Offsets of 1 and 2 are 36 and 72
            // degrees away, both still on the visible half; from 90 degrees on a digit would be
            // behind it.
            const auto angle = digitStep * (float) offset;

            if (std::abs (angle) >= halfPi)
                continue;

            // Adding 10 keeps the remainder from going negative: at frame 0, offset -2 gives 8.
            // Higher digits come below the one in front, as y grows downward.
            const auto digit = (frame + offset + 10) % 10;
            const auto facing = std::cos (angle);
            auto outline = typography.text (juce::String (digit), 30.0f, {}, juce::Justification::centred);
            // The outline is centred on the origin, so it has to be squashed before it is moved;
            // the other way round, its position would shrink too. At 36 degrees a digit has 0.81
            // of its height and sits 36.4 from the middle, at 72 degrees 0.31 and 59.
            outline.applyTransform (juce::AffineTransform::scale (1.0f, facing)
                                        .translated (bounds.getCentreX(), centreY + drumRadius * std::sin (angle)));

            // The power makes the light drop faster than the height: 1 in front, about 0.59 at 36
            // degrees and 0.05 at 72. The constants below keep a quarter of the brightness and
            // 0.35 opacity, so the outer digits never vanish entirely.
            const auto light = std::pow (facing, 2.5f);
            const auto ink = backlit ? Palette::amber : Palette::legend;
            g.setColour (ink.withMultipliedBrightness (0.25f + 0.75f * light).withAlpha (0.35f + 0.65f * light));
            g.fillPath (outline);

            // Only the digit in front glows; its outline is already squashed and placed, so the
            // glow matches it exactly.
            if (backlit && offset == 0)
                drawGlow (g, bounds, 2.5f, 0.7f, [&] (juce::Graphics& glow)
                {
                    glow.setColour (Palette::amber);
                    glow.fillPath (outline);
                });
        }

        // Ribs between the digits.
        for (int offset = -2; offset <= 2; ++offset)
        {
            // The half step puts the ribs midway between digits, at -54, -18, 18 and 54 degrees
            // for offsets -2 to 1. The sine crowds them toward the edges, 19.2 and 50.2 from the
            // middle, as on a real cylinder.
            const auto angle = digitStep * ((float) offset + 0.5f);

            if (std::abs (angle) >= halfPi)
                continue;

            const auto y = centreY + drumRadius * std::sin (angle);
            g.setColour (Colours::black.withAlpha (0.7f));
            g.fillRect (0.0f, y - 0.6f, bounds.getWidth(), 1.2f);
            // The lit lower edge of a rib fades with the cosine, in step with the drum turning
            // away from the viewer.
            g.setColour (Colours::white.withAlpha (0.06f * std::cos (angle)));
            g.fillRect (0.0f, y + 0.6f, bounds.getWidth(), 0.6f);
        }

        // The curve turns away into shade toward the window's edges; glass in front catches a little light.
        juce::ColourGradient shade (Colours::black.withAlpha (0.85f), 0.0f, 0.0f,
                                    Colours::black.withAlpha (0.85f), 0.0f, bounds.getBottom(), false);
        // The shade is clear between 30 and 70 percent of the height. It is painted over digits
        // and ribs alike, so that they darken together with the drum.
        shade.addColour (0.3, Colours::transparentBlack);
        shade.addColour (0.7, Colours::transparentBlack);
        g.setGradientFill (shade);
        g.fillRect (bounds);
        g.setColour (Colours::white.withAlpha (0.05f));
        // The reflection covers the upper 40 percent and comes last, because the glass lies in
        // front of everything else.
        g.fillRect (bounds.withHeight (bounds.getHeight() * 0.4f));
    });
}
} // namespace OVN::Artwork
