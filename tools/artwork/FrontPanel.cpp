/*
 * Paints the fixed background of the instrument: plate, screws, grooves, wells, scales, legends,
 * logo and meter face. drawFrontPanel starts from drawBlankPlate, opens one context scaled to
 * logical units and hands it to the section functions, which take positions from PanelLayout and
 * from figures given here. Later drawing covers earlier drawing, so the calls have to run from
 * back to front. The power state goes to the meter face and, at the very end, decides whether the
 * entire image is dimmed. The About panel also uses the blank plate and the emblem.
 */
#include "FrontPanel.h"

#include "Effects.h"
#include "Palette.h"
#include "PanelLayout.h"
#include "Typography.h"
#include "VuMeter.h"

#include <cmath>

namespace OVN::Artwork
{
namespace
{
using juce::Justification;
using PanelLayout::KnobPlace;
using PanelLayout::pointOnCircle;

// Pixels per logical unit. The contexts here are scaled by it and the shadow functions are given
// it, and the two must agree or the blurred masks would be resampled.
constexpr auto scale = PanelLayout::pixelScale;

// Sizes of the lettering in logical units. scaleCap and legendCap also serve as the box height
// when labels are set outside a circle, so changing them moves the labels as well.
constexpr float titleCap = 6.6f;
constexpr float scaleCap = 4.4f;
constexpr float legendCap = 5.0f;
constexpr float titleTracking = 0.06f;

juce::Point<float> centreOf (const KnobPlace& place)
{
    return { place.centreX, place.centreY };
}

/** The centre of a text box of the given size that lies just outside radius in the direction of angle. */
juce::Point<float> outsideRadius (juce::Point<float> centre, float radius, float angle, float boxWidth,
                                  float boxHeight)
{
    // Half the box's extent along the radius, so that its nearest edge touches the circle.
    const auto extent = 0.5f * (std::abs (std::sin (angle)) * boxWidth + std::abs (std::cos (angle)) * boxHeight);
    // For a box 20 wide and 4.4 high at radius 40, the centre lies at 42.2 straight above and at
    // 50 straight to the side, so wide names do not run into the circle.
    return pointOnCircle (centre, radius + extent, angle);
}

void drawTitle (juce::Graphics& g, const Typography& typography, const juce::String& text, juce::Point<float> anchor,
                Justification justification)
{
    drawPrinted (g, typography.text (text, titleCap, anchor, justification, titleTracking), Palette::legend);
}

// The proportion runs from 0 at the start of the arc to 1 at its end. It is the knob's position,
// not the quantity printed in text.
struct ScaleLabel
{
    float proportion;
    juce::String text;
};

/** Ticks round a knob at every step of the arc and labels at the given proportions. */
void drawKnobScale (juce::Graphics& g, const Typography& typography, const KnobPlace& place, int steps,
                    int majorEvery, const std::vector<ScaleLabel>& labels)
{
    const auto centre = centreOf (place);
    const auto inner = place.size * 0.37f;
    const auto majorOuter = place.size * 0.43f;
    const auto minorOuter = place.size * 0.405f;

    // Both ends of the arc get a tick, so 10 steps make 11. With a major tick every 5 steps those
    // are 0, 5 and 10; with 16 steps and one every 4 they fall at 0, 0.25, 0.5, 0.75 and 1, where
    // the EQ labels stand.
    for (int i = 0; i <= steps; ++i)
    {
        const auto angle = PanelLayout::angleForProportion ((float) i / (float) steps);
        const auto major = i % majorEvery == 0;
        juce::Path tick;
        tick.startNewSubPath (pointOnCircle (centre, inner, angle));
        tick.lineTo (pointOnCircle (centre, major ? majorOuter : minorOuter, angle));
        juce::Path stroke;
        // The line is widened into its outline first, because drawPrinted is given a shape to
        // print and no line width.
        juce::PathStrokeType (major ? 0.9f : 0.6f).createStrokedPath (stroke, tick);
        drawPrinted (g, stroke, major ? Palette::legend : Palette::legendDim);
    }

    for (const auto& label : labels)
    {
        // Labels follow their own proportions and need not meet a tick: 250 Hz, at 0.242, lies
        // between the ticks at 0.2 and 0.3.
        const auto angle = PanelLayout::angleForProportion (label.proportion);
        const auto width = typography.width (label.text, scaleCap);
        const auto anchor = outsideRadius (centre, majorOuter + 2.0f, angle, width, scaleCap);
        drawPrinted (g, typography.text (label.text, scaleCap, anchor, Justification::centred), Palette::legendDim);
    }
}

/** Dots at the positions of a rotary switch and the names of the positions beyond them. */
void drawSelectorLegend (juce::Graphics& g, const Typography& typography, const KnobPlace& place,
                         const juce::StringArray& names)
{
    const auto centre = centreOf (place);
    const auto dotRadius = place.size * 0.445f;

    for (int i = 0; i < names.size(); ++i)
    {
        // At least two names are needed, as the last index is the divisor. Six names stand at 0,
        // 0.2, 0.4, 0.6, 0.8 and 1, three at 0, 0.5 and 1, so their order in the list is their
        // order along the arc.
        const auto angle = PanelLayout::angleForProportion ((float) i / (float) (names.size() - 1));
        juce::Path dot;
        dot.addEllipse (juce::Rectangle<float> (2.2f, 2.2f).withCentre (pointOnCircle (centre, dotRadius, angle)));
        drawPrinted (g, dot, Palette::legend);

        const auto width = typography.width (names[i], legendCap);
        const auto anchor = outsideRadius (centre, dotRadius + 3.0f, angle, width, legendCap);
        drawPrinted (g, typography.text (names[i], legendCap, anchor, Justification::centred), Palette::legendDim);
    }
}

/** The scale beside a gain fader, on the side away from the middle of the panel. */
void drawFaderScale (juce::Graphics& g, const Typography& typography, const juce::Rectangle<int>& slider,
                     float tickNear, float tickFar, bool onLeft)
{
    for (int i = 0; i <= 20; ++i)
    {
        const auto value = (float) i / 20.0f;
        // handleCentreY gives the height of the cap's centre for a value, so the function needs
        // the handle's rectangle, not the strip's.
        const auto y = PanelLayout::handleCentreY (slider, value);
        const auto major = i % 4 == 0;
        // All ticks begin at tickNear. Between 146 and 128 a major tick is 18 long and a minor one
        // 9.9. The length carries no direction, so onLeft has to agree with the side on which
        // tickFar lies.
        const auto length = major ? std::abs (tickFar - tickNear) : 0.55f * std::abs (tickFar - tickNear);
        const auto x0 = tickNear;
        const auto x1 = onLeft ? tickNear - length : tickNear + length;

        juce::Path tick;
        tick.addRectangle (juce::jmin (x0, x1), y - (major ? 0.45f : 0.3f), std::abs (x1 - x0), major ? 0.9f : 0.6f);
        drawPrinted (g, tick, major ? Palette::legend : Palette::legendDim);

        if (major)
        {
            // Every fourth of the 20 steps is major, so i * 5 prints 0, 20, 40, 60, 80 and 100.
            const juce::Point<float> anchor (onLeft ? tickFar - 3.0f : tickFar + 3.0f, y);
            drawPrinted (g, typography.text (juce::String (i * 5), scaleCap, anchor,
                                             onLeft ? Justification::centredRight : Justification::centredLeft),
                         Palette::legendDim);
        }
    }
}

/** A shallow well machined into the plate round a control: darker, shaded along the edge that faces the light. */
void drawWell (juce::Graphics& g, const juce::Path& shape, float depth)
{
    g.setColour (juce::Colours::black.withAlpha (0.28f));
    g.fillPath (shape);
    // The depth sets both the blur and the downward shift: 2 gives a blur of 2 and a shift of 1.2,
    // so the shade gathers under the upper edge.
    drawInnerShadow (g, shape, scale, depth, { 0.0f, depth * 0.6f }, juce::Colours::black.withAlpha (0.7f));
    g.setColour (juce::Colours::white.withAlpha (0.07f));
    // Moved half a unit down, the line brings out the lower lip, where a recess catches light from
    // above.
    g.strokePath (shape, juce::PathStrokeType (0.6f), juce::AffineTransform::translation (0.0f, 0.5f));
}

void drawScrew (juce::Graphics& g, juce::Point<float> centre, float radius, float socketAngle)
{
    const auto head = juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre);
    juce::Path shape;
    shape.addEllipse (head);
    drawShadow (g, shape, scale, 0.8f, { 0.3f, 0.8f }, juce::Colours::black.withAlpha (0.8f));

    g.setGradientFill (lightFromTopLeft (Palette::metalLight, Palette::metalDark, head));
    g.fillEllipse (head);
    // The face runs from mid to light, against the rim's light to dark, and so looks dished within
    // it.
    g.setGradientFill (lightFromTopLeft (Palette::metalMid, Palette::metalLight.darker (0.2f), head));
    g.fillEllipse (head.reduced (radius * 0.18f));

    // A hexagon socket, its far edge catching the light.
    juce::Path socket;
    // The angle is in radians and turns the socket, so that screws need not all look alike.
    socket.addPolygon (centre, 6, radius * 0.42f, socketAngle);
    g.setColour (juce::Colour (0xff1b1c1e));
    g.fillPath (socket);
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    g.strokePath (socket, juce::PathStrokeType (0.35f), juce::AffineTransform::translation (0.25f, 0.35f));
}

void drawRackEar (juce::Graphics& g, float centreX)
{
    for (const auto y : { 24.0f, 332.0f })
    {
        juce::Path slot;
        // The corner radius is half the height of 13, which makes the ends full half circles.
        slot.addRoundedRectangle (juce::Rectangle<float> (24.0f, 13.0f).withCentre ({ centreX, y }), 6.5f);
        g.setColour (juce::Colour (0xff0a0a0b));
        g.fillPath (slot);
        drawInnerShadow (g, slot, scale, 1.5f, { 0.0f, 1.0f }, juce::Colours::black);
        g.setColour (juce::Colours::white.withAlpha (0.08f));
        g.strokePath (slot, juce::PathStrokeType (0.6f), juce::AffineTransform::translation (0.0f, 0.5f));

        // Washer and screw, set a little off the middle of the slot, as a fitter would leave them.
        const juce::Point<float> screw (centreX + (y < 100.0f ? -2.0f : 1.5f), y);
        // At 17 across, the washer overlaps the 13 high slot above and below, while the 24 long
        // slot still shows at both ends: moved by 2, the washer reaches 10.5 of the 12 units on
        // that side.
        const auto washerBounds = juce::Rectangle<float> (17.0f, 17.0f).withCentre (screw);
        juce::Path washer;
        washer.addEllipse (washerBounds);
        drawShadow (g, washer, scale, 0.9f, { 0.3f, 0.9f }, juce::Colours::black.withAlpha (0.75f));
        g.setGradientFill (lightFromTopLeft (Palette::metalMid, Palette::metalDark.darker (0.4f), washerBounds));
        g.fillPath (washer);
        g.setColour (juce::Colours::white.withAlpha (0.25f));
        g.drawEllipse (washerBounds.reduced (0.4f), 0.5f);
        drawScrew (g, screw, 6.2f, y < 100.0f ? 0.2f : 0.9f);
    }
}

void drawGroove (juce::Graphics& g, float x, float top, float bottom)
{
    // The dark line ends at x + 0.3, exactly where the light one starts, so the two touch without
    // a gap or an overlap.
    g.setColour (Palette::engraveShadow.withAlpha (0.9f));
    g.fillRect (x - 0.5f, top, 0.8f, bottom - top);
    g.setColour (Palette::engraveLight.withAlpha (0.8f));
    g.fillRect (x + 0.3f, top, 0.5f, bottom - top);
}

void drawFaderTrack (juce::Graphics& g, const juce::Rectangle<int>& strip)
{
    juce::Path well;
    // The well is 3 units larger than the strip on each side, which leaves its shaded edge outside
    // the strip's own area.
    well.addRoundedRectangle (strip.toFloat().expanded (3.0f), 6.0f);
    drawWell (g, well, 2.0f);
}

void drawDamperSection (juce::Graphics& g, const Typography& typography)
{
    const auto wheel = PanelLayout::damperWheel.toFloat();

    juce::Path bezel;
    bezel.addRoundedRectangle (wheel.expanded (4.0f), 4.0f);
    drawShadow (g, bezel, scale, 1.5f, { 0.0f, 1.0f }, juce::Colours::black.withAlpha (0.8f));
    g.setGradientFill (lightFromAbove (juce::Colour (0xff3a3d41), juce::Colour (0xff101113), wheel.expanded (4.0f)));
    g.fillPath (bezel);
    g.setColour (juce::Colours::white.withAlpha (0.15f));
    // Moved up, unlike the line round a well, because a raised part catches the light on its upper
    // edge.
    g.strokePath (bezel, juce::PathStrokeType (0.6f), juce::AffineTransform::translation (0.0f, -0.3f));

    for (const auto& button : { PanelLayout::damperDown, PanelLayout::damperUp })
    {
        juce::Path well;
        well.addRoundedRectangle (button.toFloat().reduced (2.0f), 4.5f);
        drawWell (g, well, 1.5f);
    }

    drawTitle (g, typography, "Damper", { wheel.getCentreX(), wheel.getY() - 14.0f }, Justification::centred);
}

void drawLogo (juce::Graphics& g, const Typography& typography)
{
    const auto area = PanelLayout::aboutHotspot.toFloat();
    const auto name = typography.text ("KX-260", 17.0f, { area.getCentreX(), area.getY() + 2.0f },
                                       Justification::centredTop, 0.05f);

    drawShadow (g, name, scale, 0.6f, { 0.0f, 0.6f }, juce::Colours::black.withAlpha (0.8f));
    // The gradient covers only the top 20 units of the area, where the name stands, instead of
    // being stretched over the subtitle as well.
    g.setGradientFill (lightFromAbove (juce::Colour (0xfffbf6ea), juce::Colour (0xffc9c1ab), area.withHeight (20.0f)));
    fillHeavy (g, name, 0.7f);

    const juce::Point<float> subtitleCentre (area.getCentreX(), area.getBottom() - 5.0f);
    const auto subtitle = typography.text ("Convolution Plate Reverb", 4.3f, subtitleCentre, Justification::centred,
                                           0.2f);
    drawPrinted (g, subtitle, Palette::legendDim);
}

void drawPowerSection (juce::Graphics& g, const Typography& typography)
{
    const auto bounds = PanelLayout::power.toFloat();
    juce::Path mount;
    mount.addEllipse (bounds.expanded (2.0f));
    drawWell (g, mount, 1.2f);
    drawTitle (g, typography, "Power", { bounds.getRight() + 7.0f, bounds.getCentreY() }, Justification::centredLeft);
}

/** A knob's legend: its scale, its unit in the gap at the foot of the scale, and its title. */
struct KnobLegend
{
    // Held by reference, so the place has to outlive the legend; the table below refers to places
    // in PanelLayout.
    const KnobPlace& place;
    int steps;
    int majorEvery;
    std::vector<ScaleLabel> labels;
    juce::String unit;
    juce::String title;
    // Whether this is the middle of the title or its right-hand end depends on titleJustification,
    // so the two are changed together.
    juce::Point<float> titleAnchor;
    Justification titleJustification;
};

void drawKnobLegends (juce::Graphics& g, const Typography& typography)
{
    drawSelectorLegend (g, typography, PanelLayout::material,
                        { "Steel", "Aluminum", "Bronze", "Silver", "Gold", "Titanium" });
    drawTitle (g, typography, "Material", { PanelLayout::material.centreX, 177.0f }, Justification::centred);

    drawSelectorLegend (g, typography, PanelLayout::plateMode, { "Mono", "Mono2Stereo", "Stereo" });
    drawTitle (g, typography, "Plate Mode", { PanelLayout::plateMode.centreX, 177.0f }, Justification::centred);

    // The laws of the parameters: Bass Cut 990 v + 10 Hz; Pre Delay 3.03 v ms up to v = 0.33, then
    // 0.0468 e^(9.2755 v) ms; EQ 32 v - 16 dB.
    const auto bassCut = [] (float hertz) { return (hertz - 10.0f) / 990.0f; };
    // Inverts only the exponential part and so holds from 1 ms upwards: 10 ms falls at 0.578 and
    // 100 ms at 0.827. Zero has no finite logarithm, so its label is placed directly, as are 1 ms
    // at the joint of the two laws and 500 ms at the end.
    const auto preDelay = [] (float milliseconds) { return std::log (milliseconds / 0.0468f) / 9.2755f; };
    // The character lies outside ASCII, which juce::String expects of a plain char literal, so its
    // bytes are passed as UTF-8.
    const auto minus = juce::String::fromUTF8 ("\xe2\x88\x92");
    // The positions are (dB + 16) / 32, so -8 dB stands at 0.25 and +8 dB at 0.75.
    const std::vector<ScaleLabel> eq { { 0.0f, minus + "16" }, { 0.25f, minus + "8" }, { 0.5f, "0" },
                                       { 0.75f, "+8" }, { 1.0f, "+16" } };
    // Used with right justification, so a title ends 50 units left of the knob's centre and a
    // longer one grows away from the knob.
    const auto leftOf = [] (const KnobPlace& place)
    {
        return juce::Point<float> (place.centreX - 50.0f, place.centreY);
    };

    const KnobLegend legends[] {
        { PanelLayout::bassCut, 10, 5,
          { { 0.0f, "10" }, { bassCut (250.0f), "250" }, { bassCut (500.0f), "500" }, { bassCut (750.0f), "750" },
            { 1.0f, "1k" } },
          "Hz", "Bass Cut", { PanelLayout::bassCut.centreX, 331.0f }, Justification::centred },
        { PanelLayout::preDelay, 10, 5,
          { { 0.0f, "0" }, { 0.33f, "1" }, { preDelay (10.0f), "10" }, { preDelay (100.0f), "100" }, { 1.0f, "500" } },
          "ms", "Pre Delay", leftOf (PanelLayout::preDelay), Justification::centredRight },
        { PanelLayout::plateSize, 10, 5, { { 0.0f, "0" }, { 0.5f, "50" }, { 1.0f, "100" } },
          {}, "Plate Size", leftOf (PanelLayout::plateSize), Justification::centredRight },
        { PanelLayout::mix, 10, 5, { { 0.0f, "Dry" }, { 0.5f, "50" }, { 1.0f, "Wet" } },
          {}, "Mix", leftOf (PanelLayout::mix), Justification::centredRight },
        { PanelLayout::eq1, 16, 4, eq, "dB", "EQ 1", { PanelLayout::eq1.centreX, 326.0f }, Justification::centred },
        { PanelLayout::eq2, 16, 4, eq, "dB", "EQ 2", { PanelLayout::eq2.centreX, 326.0f }, Justification::centred },
        { PanelLayout::eq3, 16, 4, eq, "dB", "EQ 3", { PanelLayout::eq3.centreX, 326.0f }, Justification::centred },
    };

    for (const auto& legend : legends)
    {
        drawKnobScale (g, typography, legend.place, legend.steps, legend.majorEvery, legend.labels);

        if (legend.unit.isNotEmpty())
        {
            // At 0.4 of the knob's size the unit sits level with the ring of ticks, which runs
            // from 0.37 to 0.43.
            const juce::Point<float> foot (legend.place.centreX, legend.place.centreY + 0.4f * legend.place.size);
            drawPrinted (g, typography.text (legend.unit, scaleCap, foot, Justification::centred), Palette::legendDim);
        }

        drawTitle (g, typography, legend.title, legend.titleAnchor, legend.titleJustification);
    }
}
} // namespace

void drawMakersEmblem (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour)
{
    g.setColour (colour);
    g.drawEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre), radius * 0.14f);

    for (int i = -1; i <= 1; ++i)
    {
        const auto y = centre.y + (float) i * radius * 0.38f;
        // Ends each wave on a circle of 0.85 times the radius, the root of 0.72. For radius 8 the
        // middle wave reaches 6.8 to each side and the outer ones, 3.04 away from it, 6.1. The
        // value under the root stays positive because 0.38 squared is only 0.144.
        const auto halfWidth = std::sqrt (radius * radius * 0.72f - std::pow (y - centre.y, 2.0f));
        juce::Path wave;
        wave.startNewSubPath (centre.x - halfWidth, y);
        wave.cubicTo (centre.x - halfWidth * 0.35f, y - radius * 0.3f, centre.x + halfWidth * 0.35f, y + radius * 0.3f,
                      centre.x + halfWidth, y);
        g.strokePath (wave, juce::PathStrokeType (radius * 0.12f, juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::rounded));
    }
}

juce::Image drawBlankPlate (juce::int64 seed)
{
    const auto width = (float) PanelLayout::width;
    const auto height = (float) PanelLayout::height;
    const juce::Rectangle<float> bounds (width, height);

    auto plate = drawImage ((int) (width * scale), (int) (height * scale), scale, [&] (juce::Graphics& g)
    {
        g.setGradientFill (lightFromAbove (Palette::panelTop, Palette::panelBottom, bounds));
        g.fillAll();
    });

    // The grain scales pixels that are already there, so it needs the base colour first. The sheen
    // and the shade follow and lie smoothly over it. At strength 0.018 a grain value of 0.5
    // changes the brightness by 0.9 per cent.
    applyBrushedGrain (plate, plate.getBounds(), seed, 0.018f);

    juce::Graphics g (plate);
    g.addTransform (juce::AffineTransform::scale (scale));

    // Light falls from above: a soft sheen across the upper half, the far corners in shade.
    g.setGradientFill (lightFromAbove (juce::Colours::white.withAlpha (0.05f), juce::Colours::transparentWhite,
                                       bounds.withHeight (height * 0.6f)));
    // Below 0.6 of the height the gradient holds its last, fully transparent colour, so filling
    // the whole plate leaves the lower part unchanged.
    g.fillRect (bounds);
    // A radial gradient, clear at its centre and darkest at the distance of the bottom corners.
    // The centre lies at 0.35 of the height, so the top corners are nearer to it and less dark.
    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, { width * 0.5f, height * 0.35f },
                                             juce::Colours::black.withAlpha (0.28f), bounds.getBottomLeft(), true));
    g.fillRect (bounds);

    // The edges of the plate are broken: a bright line along the top, a dark one along the bottom.
    g.setColour (juce::Colours::white.withAlpha (0.16f));
    g.fillRect (bounds.withHeight (0.8f));
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    // withTop keeps the bottom edge where it is, so only the last unit of the height is filled.
    g.fillRect (bounds.withTop (height - 1.0f));

    return plate;
}

juce::Image drawFrontPanel (const Typography& typography, bool powerOn)
{
    // The fixed seed repeats the same grain for both power states, so the metal does not appear to
    // change when the panel is switched.
    auto panel = drawBlankPlate (260);

    {
        // The enclosing block closes this context before scaleBrightness works on the pixels
        // directly.
        juce::Graphics g (panel);
        g.addTransform (juce::AffineTransform::scale (scale));

        drawRackEar (g, 23.0f);
        drawRackEar (g, (float) PanelLayout::width - 23.0f);
        // The outer grooves lie 46 units from the sides, twice the 23 of the ears, so the slots
        // stand in the middle of the ears.
        drawGroove (g, 46.0f, 0.0f, (float) PanelLayout::height);
        drawGroove (g, (float) PanelLayout::width - 46.0f, 0.0f, (float) PanelLayout::height);
        drawGroove (g, 221.0f, 40.0f, 316.0f);
        drawGroove (g, 1051.0f, 40.0f, 316.0f);

        drawMakersEmblem (g, { 67.0f, 26.0f }, 5.0f, Palette::legendDim);
        drawPrinted (g, typography.text ("Orvane Audio", 5.2f, { 77.0f, 26.0f }, Justification::centredLeft, 0.18f),
                     Palette::legendDim);

        drawFaderTrack (g, PanelLayout::inputStrip);
        drawFaderTrack (g, PanelLayout::outputStrip);
        drawFaderScale (g, typography, PanelLayout::inputHandle, 146.0f, 128.0f, true);
        drawFaderScale (g, typography, PanelLayout::outputHandle, 1138.0f, 1156.0f, false);
        drawTitle (g, typography, "Input", { PanelLayout::inputStrip.toFloat().getCentreX(), 58.0f },
                   Justification::centred);
        drawTitle (g, typography, "Output", { PanelLayout::outputStrip.toFloat().getCentreX(), 58.0f },
                   Justification::centred);

        drawDamperSection (g, typography);
        drawKnobLegends (g, typography);
        drawLogo (g, typography);
        drawPowerSection (g, typography);
        VuMeter::paintFace (g, typography, powerOn);
    }

    // Comes last so that the legends and the meter face are dimmed along with the metal; lettering
    // added afterwards would keep its full brightness, as it does on the About panel.
    if (! powerOn)
        scaleBrightness (panel, 0.8f);

    return panel;
}
} // namespace OVN::Artwork
