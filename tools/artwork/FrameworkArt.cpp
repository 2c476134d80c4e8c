/*
 * Paints the images of the bottom bar and the About panel. The banner and the settings gear are
 * two-frame film strips, frame 0 in the bar's grey and frame 1 in amber. The About panel starts
 * from drawBlankPlate, as the front panel does, is dimmed as a whole, and then receives its
 * lettering on the left and a line diagram of the plate on the right. Coordinates are logical
 * units, turned into pixels by drawFilmStrip or by the panel's own transform.
 */
#include "FrameworkArt.h"

#include "Effects.h"
#include "FrontPanel.h"
#include "Palette.h"
#include "PanelLayout.h"
#include "Typography.h"

#include <cmath>

namespace OVN::Artwork
{
namespace
{
using juce::Justification;

constexpr auto scale = PanelLayout::pixelScale;

// The bottom bar is black: its images are drawn in a warm grey that lights up amber when pressed.
const juce::Colour barInk { 0xffbdb7a8 };

/** A spring from a to b: a straight lead at each end and a zigzag between. */
juce::Path spring (juce::Point<float> a, juce::Point<float> b, int turns, float amplitude)
{
    // The points a and b must differ, because the direction is found by dividing by their
    // distance. For the spring at the top middle of the diagram the length is 39: each lead takes
    // 7.02, and ten corners share the 24.96 between them, 2.5 apart.
    const auto length = a.getDistanceFrom (b);
    const auto along = (b - a) / length;
    const juce::Point<float> across (-along.y, along.x);
    const auto lead = length * 0.18f;

    juce::Path path;
    path.startNewSubPath (a);
    path.lineTo (a + along * lead);

    for (int i = 0; i < 2 * turns; ++i)
    {
        // Adding one half puts each corner in the middle of its share, so the zigzag meets both
        // leads alike.
        const auto t = lead + (length - 2.0f * lead) * ((float) i + 0.5f) / (float) (2 * turns);
        path.lineTo (a + along * t + across * (i % 2 == 0 ? amplitude : -amplitude));
    }

    path.lineTo (b - along * lead);
    path.lineTo (b);
    return path;
}

/** A callout: a thin leader from the part to its name. */
void drawCallout (juce::Graphics& g, const Typography& typography, const juce::String& name, juce::Point<float> part,
                  juce::Point<float> label, juce::Colour ink)
{
    g.setColour (ink);
    g.fillEllipse (juce::Rectangle<float> (1.8f, 1.8f).withCentre (part));
    g.drawLine ({ part, label }, 0.5f);
    // The name continues outward from the leader's end, on the side away from the part. With equal
    // x, as for the damper, it goes to the right.
    const auto leftOfPart = label.x < part.x;
    g.fillPath (typography.text (name, 4.6f, label.translated (leftOfPart ? -3.0f : 3.0f, 0.0f),
                                 leftOfPart ? Justification::centredRight : Justification::centredLeft, 0.06f));
}

/** A line drawing of the instrument: a steel plate hung on springs in its frame, with its driver, two pickups and
    the damper pad whose distance from the plate sets the decay.
*/
void drawPlateDiagram (juce::Graphics& g, const Typography& typography)
{
    const auto ink = Palette::legendDim.withAlpha (0.8f);
    const juce::Rectangle<float> frame (640.0f, 48.0f, 540.0f, 250.0f);
    const juce::Rectangle<float> plate (700.0f, 92.0f, 420.0f, 162.0f);

    g.setColour (ink);
    g.drawRoundedRectangle (frame, 4.0f, 1.4f);
    g.drawRoundedRectangle (frame.reduced (5.0f), 2.5f, 0.5f);

    // The pad is shrunk from the plate and then moved by less than the shrinkage, 18 of 26 and 10
    // of 18, so it stays inside: its right edge is at 1112, the plate's at 1120.
    const auto pad = plate.reduced (26.0f, 18.0f).translated (18.0f, 10.0f);
    juce::Path damper;
    damper.addRoundedRectangle (pad, 2.0f);
    juce::Path dashed;
    const float dashes[] = { 3.0f, 2.5f };
    // Yields the outline of the dashes, 3 units on and 2.5 off, as a shape to fill. It is painted
    // after the plate, so that the dashes lie on top.
    juce::PathStrokeType (0.6f).createDashedStroke (dashed, damper, dashes, 2);

    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.07f), plate.getTopLeft(),
                                             juce::Colours::white.withAlpha (0.015f), plate.getBottomRight(), false));
    g.fillRect (plate);
    g.setColour (ink);
    g.drawRect (plate, 0.9f);
    g.fillPath (dashed);

    // Each pair runs from the plate to the frame. The corner springs stop 8 units inside the
    // corners of the inner frame line; those at the middles of the sides reach the line itself.
    const juce::Point<float> anchors[][2] = {
        { plate.getTopLeft(), frame.reduced (5.0f).getTopLeft().translated (8.0f, 8.0f) },
        { plate.getTopRight(), frame.reduced (5.0f).getTopRight().translated (-8.0f, 8.0f) },
        { plate.getBottomLeft(), frame.reduced (5.0f).getBottomLeft().translated (8.0f, -8.0f) },
        { plate.getBottomRight(), frame.reduced (5.0f).getBottomRight().translated (-8.0f, -8.0f) },
        { { plate.getCentreX(), plate.getY() }, { plate.getCentreX(), frame.getY() + 5.0f } },
        { { plate.getCentreX(), plate.getBottom() }, { plate.getCentreX(), frame.getBottom() - 5.0f } },
        { { plate.getX(), plate.getCentreY() }, { frame.getX() + 5.0f, plate.getCentreY() } },
        { { plate.getRight(), plate.getCentreY() }, { frame.getRight() - 5.0f, plate.getCentreY() } },
    };

    for (const auto& anchor : anchors)
        g.strokePath (spring (anchor[0], anchor[1], 5, 2.2f), juce::PathStrokeType (0.6f));

    const juce::Point<float> driver (806.0f, 173.0f);
    const juce::Point<float> pickupA (1024.0f, 136.0f);
    const juce::Point<float> pickupB (1024.0f, 210.0f);

    for (const auto& [centre, radius] : { std::pair (driver, 9.0f), std::pair (pickupA, 5.5f),
                                          std::pair (pickupB, 5.5f) })
    {
        // The outer circle has the given radius and the inner one half of it, since there radius
        // serves as the diameter.
        g.drawEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre), 0.9f);
        g.drawEllipse (juce::Rectangle<float> (radius, radius).withCentre (centre), 0.5f);
    }

    // The offsets put the leaders on the rims of the circles: 6.4 each way is 9.05 from the centre
    // for a radius of 9, and 4 each way is 5.66 for 5.5.
    drawCallout (g, typography, "Driver", driver.translated (-6.4f, 6.4f), { 740.0f, 232.0f }, ink);
    drawCallout (g, typography, "Pickups", pickupA.translated (4.0f, -4.0f), { 1075.0f, 108.0f }, ink);
    drawCallout (g, typography, "Damper", { 1040.0f, pad.getBottom() }, { 1040.0f, 272.0f }, ink);
    drawCallout (g, typography, "Plate", { plate.getX() + 30.0f, plate.getY() + 12.0f }, { 744.0f, 112.0f }, ink);

    // The dimension that Plate Size scales.
    const auto y = frame.getBottom() + 14.0f;
    g.drawLine (plate.getX(), y, plate.getRight(), y, 0.6f);
    g.drawLine (plate.getX(), y - 4.0f, plate.getX(), y + 4.0f, 0.6f);
    g.drawLine (plate.getRight(), y - 4.0f, plate.getRight(), y + 4.0f, 0.6f);
    // The caption is laid out first because its bounds size the opaque patch that breaks the
    // dimension line; the letters then go on top.
    const auto caption = typography.text ("Plate Size", 4.6f, { plate.getCentreX(), y }, Justification::centred, 0.06f);
    g.setColour (juce::Colour (0xff1c1d20));
    g.fillRect (caption.getBounds().expanded (5.0f, 2.0f));
    g.setColour (ink);
    g.fillPath (caption);
}
} // namespace

juce::Image drawBanner (const Typography& typography)
{
    return drawFilmStrip (342, 54, 2, 1, scale, [&] (juce::Graphics& g, int frame, int)
    {
        const auto pressed = frame == 1;
        const auto ink = pressed ? Palette::amber : barInk;
        drawMakersEmblem (g, { 14.0f, 13.5f }, 8.0f, ink);
        g.setColour (ink);
        g.fillPath (typography.text ("Orvane Audio", 7.0f, { 28.0f, 13.5f }, Justification::centredLeft, 0.16f));
    });
}

juce::Image drawSettingsButton()
{
    return drawFilmStrip (46, 54, 2, 1, scale, [] (juce::Graphics& g, int frame, int)
    {
        const auto pressed = frame == 1;
        const juce::Point<float> centre (11.5f, 13.5f);
        constexpr int teeth = 8;

        juce::Path gear;

        for (int i = 0; i < teeth * 4; ++i)
        {
            // Each tooth: rise, top, fall, root.
            const auto angle = juce::MathConstants<float>::twoPi * ((float) i - 0.5f) / (float) (teeth * 4);
            // Four vertices a tooth make 32, spaced 11.25 degrees apart. Of each four, vertices 1
            // and 2 lie on the tip circle at 7.2, vertices 0 and 3 on the root circle at 5.4.
            const auto radius = (i % 4 == 1 || i % 4 == 2) ? 7.2f : 5.4f;
            const auto point = PanelLayout::pointOnCircle (centre, radius, angle);

            if (i == 0)
                gear.startNewSubPath (point);
            else
                gear.lineTo (point);
        }

        gear.closeSubPath();
        gear.addEllipse (juce::Rectangle<float> (5.0f, 5.0f).withCentre (centre));
        // Even-odd filling turns the inner ellipse into a hole whichever way the two outlines run.
        gear.setUsingNonZeroWinding (false);

        g.setColour (pressed ? Palette::amber : barInk);
        g.fillPath (gear);
    });
}

juce::Image drawAboutPanel (const Typography& typography)
{
    auto panel = drawBlankPlate (104);
    // Dimmed before anything is printed, so the lettering keeps its full brightness. The context
    // is opened only afterwards, since the scaling writes the pixels directly.
    scaleBrightness (panel, 0.7f);

    juce::Graphics g (panel);
    g.addTransform (juce::AffineTransform::scale (scale));

    // The left column starts under the version label, which the editor places at its top-left corner.
    const auto left = (float) PanelLayout::versionLabel.getX();

    const auto name = typography.text ("KX-260", 40.0f, { left - 2.0f, 140.0f }, Justification::bottomLeft, 0.04f);
    drawShadow (g, name, scale, 1.5f, { 0.0f, 1.5f }, juce::Colours::black.withAlpha (0.9f));
    // The gradient spans the letters' own bounds, so it runs from their tops to their feet.
    g.setGradientFill (lightFromAbove (juce::Colour (0xfffbf6ea), juce::Colour (0xffc2b99f), name.getBounds()));
    fillHeavy (g, name, 1.4f);

    drawPrinted (g, typography.text ("Convolution Plate Reverb", 8.0f, { left, 170.0f }, Justification::centredLeft,
                                     0.2f),
                 Palette::legend);
    drawPrinted (g, typography.text ("A model of a reverberation plate, rebuilt from its impulse responses:", 5.2f,
                                     { left, 200.0f }, Justification::centredLeft, 0.03f),
                 Palette::legendDim);
    drawPrinted (g, typography.text ("six plate materials, 101 plate sizes, ten damper settings, zero latency.", 5.2f,
                                     { left, 214.0f }, Justification::centredLeft, 0.03f),
                 Palette::legendDim);

    drawMakersEmblem (g, { left + 9.0f, 286.0f }, 9.0f, Palette::legend);
    drawPrinted (g, typography.text ("Orvane Audio", 7.0f, { left + 26.0f, 286.0f }, Justification::centredLeft, 0.18f),
                 Palette::legend);
    drawPrinted (g, typography.text ("Labels set in Source Sans Pro, SIL Open Font License 1.1", 3.8f,
                                     { left, 318.0f }, Justification::centredLeft, 0.05f),
                 Palette::legendDim.withAlpha (0.7f));

    drawPlateDiagram (g, typography);
    return panel;
}
} // namespace OVN::Artwork
