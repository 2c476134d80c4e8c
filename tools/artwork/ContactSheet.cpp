/*
 * Composes the finished artwork into a single image for viewing. Strip records describe how each
 * film strip is divided, drawFrame cuts one frame out by them, and drawPanelPreview and
 * SheetWriter build the panel views and the captioned rows on top of that. drawContactSheet places
 * these from top to bottom with a running y, and x carries on from one row to the next on the same
 * line. Nothing here redraws a control, so a wrong frame count or name in a strip shows up as
 * misplaced slices or an exception from map::at.
 */
#include "ContactSheet.h"

#include "PanelLayout.h"
#include "Typography.h"

namespace OVN::Artwork
{
namespace
{
using juce::Rectangle;

// A strip's frames are stacked from top to bottom, and its columns, if there are several, stand
// side by side. Both counts must agree with the function that drew the image, because the frame
// size is not stored but found by dividing the image by them.
struct Strip
{
    const char* file;
    int frameCount;
    int columns;
};

const Strip knobSmall { "KnobSmall.png", 101, 1 };
const Strip knobBig { "KnobBig.png", 101, 1 };
const Strip knobMaterial { "KnobMaterial.png", 6, 1 };
const Strip knobOutput { "KnobOutput.png", 3, 1 };
// Frame n shows n lit segments, from 0 to 45.
const Strip ledSlider { "LedSlider.png", 46, 1 };
// One frame for each digit; column 0 is the plain wheel and column 1 the backlit one.
const Strip damper { "Damper.png", 10, 2 };
const Strip power { "Power.png", 2, 1 };
const Strip damperDec { "DamperDec.png", 2, 1 };
const Strip damperInc { "DamperInc.png", 2, 1 };
const Strip vuNeedle { "VUNeedle.png", 101, 1 };
const Strip banner { "banner.png", 2, 1 };
const Strip settings { "settings.png", 2, 1 };

const juce::Colour sheetColour { 0xff1a1b1d };
const juce::Colour cellColour { 0xff2d2f33 };
const juce::Colour captionColour { 0xffd8d2c2 };
const juce::Colour frameNumberColour { 0xff8a857a };

/** Draws a whole image or one frame of a strip over destination, given in the sheet's pixels. */
void drawArea (juce::Graphics& g, const juce::Image& image, Rectangle<int> source, Rectangle<int> destination)
{
    g.drawImage (image, destination.getX(), destination.getY(), destination.getWidth(), destination.getHeight(),
                 source.getX(), source.getY(), source.getWidth(), source.getHeight());
}

void drawFrame (juce::Graphics& g, const ImageSet& images, const Strip& strip, int frame, int column,
                Rectangle<int> destination)
{
    // For a strip of 50 by 100 pixels with 2 frames and 1 column, frame 1 is the 50 by 50 square
    // at (0, 50). If destination has another size, the frame is scaled to it.
    const auto& image = images.at (strip.file);
    const auto width = image.getWidth() / strip.columns;
    const auto height = image.getHeight() / strip.frameCount;
    drawArea (g, image, { column * width, frame * height, width, height }, destination);
}

Rectangle<int> knobBounds (const PanelLayout::KnobPlace& place)
{
    // The layout gives a centre and a size, the drawing needs a corner. In whole numbers, a size
    // of 75 around a centre at 100 starts at 100 - 37 = 63.
    const auto size = (int) place.size;
    return { (int) place.centreX - size / 2, (int) place.centreY - size / 2, size, size };
}

/** The frame that a widget of frameCount frames shows for a value of a range 0 to 1. */
int frameFor (double value, int frameCount)
{
    // The cast rounds down: 0.166 of 101 frames is 16.6 and gives frame 16, while 1.0 gives the
    // last frame, 100. A value outside 0 to 1 would point outside the strip.
    return (int) ((frameCount - 1) * value);
}

/** The editor's view: the background with every control at its parameter's default and the meter at meterValue,
    scaled by zoom (1 is the editor's size, 2 the artwork's).
*/
void drawPanelPreview (juce::Graphics& g, const ImageSet& images, bool powerOn, juce::Point<int> origin, int zoom,
                       double meterValue)
{
    // Scales first and then shifts, so origin is in sheet pixels and is not zoomed. At zoom 2 and
    // origin (40, 46), a 30 by 30 area at (10, 20) lands at (60, 86) and is 60 by 60.
    const auto place = [&] (Rectangle<int> bounds) { return bounds * zoom + origin; };
    const auto& background = images.at (powerOn ? "Background.png" : "BackgroundOff.png");
    drawArea (g, background, background.getBounds(), place ({ PanelLayout::width, PanelLayout::height }));

    drawFrame (g, images, power, powerOn ? 1 : 0, 0, place (PanelLayout::power));
    drawFrame (g, images, damper, 4, 0, place (PanelLayout::damperWheel));
    drawFrame (g, images, knobMaterial, 0, 0, place (knobBounds (PanelLayout::material)));
    drawFrame (g, images, knobOutput, 2, 0, place (knobBounds (PanelLayout::plateMode)));
    drawFrame (g, images, damperDec, 0, 0, place (PanelLayout::damperDown));
    drawFrame (g, images, damperInc, 0, 0, place (PanelLayout::damperUp));

    constexpr auto gain = 0.611;
    const auto& handle = images.at ("GainHandle.png");

    // Input and output share one gain, so both bars show frame 27 (45 * 0.611 = 27.5, rounded
    // down) and both handles stand at the same height.
    for (const auto& [strip, slider] : { std::pair (PanelLayout::inputStrip, PanelLayout::inputHandle),
                                         std::pair (PanelLayout::outputStrip, PanelLayout::outputHandle) })
    {
        drawFrame (g, images, ledSlider, frameFor (gain, 46), 0, place (strip));

        // The slider shows the handle, drawn at half size from its top, within its own bounds only.
        const auto top = (int) ((slider.getHeight() - 16) * (1.0 - gain));
        // top falls as the gain rises: a slider 116 high has 100 of travel, and 0.611 puts the
        // handle 38 below its top. The handle image is 42 pixels high, 21 here, but the travel
        // allows for 16, so at gain 0 its lowest 5 are clipped.
        const Rectangle<int> handleBounds (slider.getX(), slider.getY() + top, handle.getWidth() / 2,
                                           handle.getHeight() / 2);
        // Restores the clip region at the end of each pass. Clips only ever shrink, so without
        // this the second slider and the knobs after it would be cut to the first slider's area.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (place (slider));
        drawArea (g, handle, handle.getBounds(), place (handleBounds));
    }

    drawFrame (g, images, knobSmall, frameFor (0.1, 101), 0, place (knobBounds (PanelLayout::bassCut)));
    drawFrame (g, images, knobSmall, 0, 0, place (knobBounds (PanelLayout::preDelay)));
    drawFrame (g, images, knobSmall, frameFor (0.33, 101), 0, place (knobBounds (PanelLayout::plateSize)));
    drawFrame (g, images, knobSmall, frameFor (0.166, 101), 0, place (knobBounds (PanelLayout::mix)));

    // Frame 50 is the middle of 101, the knob's centre position.
    for (const auto* eq : { &PanelLayout::eq1, &PanelLayout::eq2, &PanelLayout::eq3 })
        drawFrame (g, images, knobBig, 50, 0, place (knobBounds (*eq)));

    // With the power off the needle rests at frame 0, whatever meterValue says.
    drawFrame (g, images, vuNeedle, powerOn ? frameFor (meterValue, 101) : 0, 0, place (PanelLayout::vuNeedle));
}

/** Lays out rows of frames with captions. */
class SheetWriter
{
public:
    // Only references are kept, so the graphics context, the images and the typography must
    // outlive the writer.
    SheetWriter (juce::Graphics& graphics, const ImageSet& imageSet, const Typography& typefaces)
        : g (graphics), images (imageSet), typography (typefaces)
    {
    }

    void caption (const juce::String& text, int x, int y)
    {
        g.setColour (captionColour);
        g.fillPath (typography.text (text, 11.0f, { (float) x, (float) y }, juce::Justification::topLeft));
    }

    /** A row of frames of one strip under a caption, from x; returns the x after the row. */
    int row (const Strip& strip, std::initializer_list<int> frames, int column, int x, int y)
    {
        const auto& image = images.at (strip.file);
        const auto width = image.getWidth() / strip.columns;
        const auto height = image.getHeight() / strip.frameCount;
        caption (strip.columns > 1 ? juce::String (strip.file) + " column " + juce::String (column) : strip.file, x, y);

        for (auto frame : frames)
        {
            // The caption takes the 22 pixels above the cell, and the frame number goes 5 below
            // it, so a row needs more height than its frames.
            const Rectangle<int> cell (x, y + 22, width, height);
            g.setColour (cellColour);
            g.fillRect (cell);
            drawFrame (g, images, strip, frame, column, cell);

            const juce::Point<float> numberPosition ((float) x, (float) (cell.getBottom() + 5));
            g.setColour (frameNumberColour);
            g.fillPath (typography.text (juce::String (frame), 9.0f, numberPosition, juce::Justification::topLeft));
            x += width + 12;
        }

        // The loop has already added 12 after the last frame, which makes 40 pixels to the next
        // row. Three frames 150 wide from x 40 end the loop at 526 and return 554.
        return x + 28;
    }

private:
    juce::Graphics& g;
    const ImageSet& images;
    const Typography& typography;
};
} // namespace

juce::Image drawContactSheet (const ImageSet& images, const Typography& typography)
{
    constexpr int margin = 40;
    constexpr int width = 2 * PanelLayout::width + 2 * margin;
    // 3600 is only working height, cut to the used part at the end. Rows that ran past it would be
    // lost.
    juce::Image sheet (juce::Image::RGB, width, 3600, true);
    juce::Graphics g (sheet);
    g.fillAll (sheetColour);
    SheetWriter writer (g, images, typography);

    writer.caption ("Background.png with every control at its default (meter at 0.6), artwork resolution", margin, 20);
    // From 46 to the next caption at 790 there are 744 pixels, so at zoom 2 the panel may be at
    // most 372 high before the two overlap.
    drawPanelPreview (g, images, true, { margin, 46 }, 2, 0.6);

    writer.caption ("BackgroundOff.png at editor size", margin, 790);
    drawPanelPreview (g, images, false, { margin, 816 }, 1, 0.0);
    writer.caption ("About.png at editor size", margin + PanelLayout::width, 790);
    const auto& about = images.at ("About.png");
    const Rectangle<int> aboutArea (margin + PanelLayout::width, 816, PanelLayout::width, PanelLayout::height);
    drawArea (g, about, about.getBounds(), aboutArea);

    auto y = 1210;
    auto x = writer.row (knobSmall, { 0, 25, 50, 61, 75, 100 }, 0, margin, y);
    x = writer.row (knobMaterial, { 0, 1, 2, 3, 4, 5 }, 0, x, y);
    writer.row (knobOutput, { 0, 1, 2 }, 0, x, y);

    y += 230;
    x = writer.row (knobBig, { 0, 25, 50, 75, 100 }, 0, margin, y);
    x = writer.row (power, { 0, 1 }, 0, x, y);
    x = writer.row (damperDec, { 0, 1 }, 0, x, y);
    writer.row (damperInc, { 0, 1 }, 0, x, y);

    for (int column = 0; column < 2; ++column)
    {
        // The first step is longer because it has to clear the row of big knobs: y goes from 1440
        // to 1750, then to 2040 for the backlit column.
        y += column == 0 ? 310 : 290;
        writer.row (damper, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }, column, margin, y);
    }

    y += 290;
    x = writer.row (ledSlider, { 0, 1, 9, 18, 27, 36, 45 }, 0, margin, y);

    // The needle over the part of the face that it moves on.
    writer.caption ("VUNeedle.png over the face", x, y);
    const auto& background = images.at ("Background.png");
    // The background is drawn at twice the logical size, so the layout's rectangle is doubled to
    // find the same spot in it. The cells have that size too, and the face is copied without
    // scaling.
    const auto face = PanelLayout::vuNeedle * 2;

    for (const auto frame : { 0, 50, 70, 100 })
    {
        const Rectangle<int> cell (x, y + 22, face.getWidth(), face.getHeight());
        drawArea (g, background, face, cell);
        drawFrame (g, images, vuNeedle, frame, 0, cell);
        // The cells are stacked to the right of the LED frames, and they alone move y on, so the
        // LED frames must not reach below this stack.
        y += face.getHeight() + 14;
    }

    y += margin;
    const auto& handle = images.at ("GainHandle.png");
    writer.caption ("GainHandle.png", margin, y);
    g.setColour (cellColour);
    // The handle's image is partly transparent, so it gets the same cell colour behind it as the
    // strip frames.
    g.fillRect (margin, y + 22, handle.getWidth(), handle.getHeight());
    g.drawImageAt (handle, margin, y + 22);
    x = writer.row (banner, { 0, 1 }, 0, 2 * margin + handle.getWidth(), y);
    writer.row (settings, { 0, 1 }, 0, x, y);

    // The last row has 118 pixels below its caption for frames and numbers. A clipped image still
    // refers to the full sheet's pixels, and createCopy gives it its own.
    return sheet.getClippedImage ({ 0, 0, width, y + 140 }).createCopy();
}
} // namespace OVN::Artwork
