#include "ContactSheet.h"

#include "PanelLayout.h"
#include "Typography.h"

namespace OVN::Artwork
{
namespace
{
using juce::Rectangle;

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
const Strip ledSlider { "LedSlider.png", 46, 1 };
const Strip damper { "Damper.png", 10, 2 };
const Strip power { "Power.png", 2, 1 };
const Strip damperDec { "DamperDec.png", 2, 1 };
const Strip damperInc { "DamperInc.png", 2, 1 };
const Strip vuNeedle { "VUNeedle.png", 101, 1 };
const Strip banner { "banner.png", 2, 1 };
const Strip settings { "settings.png", 2, 1 };

Rectangle<int> frameArea (const juce::Image& image, const Strip& strip, int frame, int column)
{
    const auto width = image.getWidth() / strip.columns;
    const auto height = image.getHeight() / strip.frameCount;
    return { column * width, frame * height, width, height };
}

/** Draws one frame into destination, which is given in the sheet's pixels. */
void drawFrame (juce::Graphics& g, const ImageSet& images, const Strip& strip, int frame, int column,
                Rectangle<int> destination)
{
    const auto& image = images.at (strip.file);
    const auto source = frameArea (image, strip, frame, column);
    g.drawImage (image, destination.getX(), destination.getY(), destination.getWidth(), destination.getHeight(),
                 source.getX(), source.getY(), source.getWidth(), source.getHeight());
}

Rectangle<int> knobBounds (const PanelLayout::KnobPlace& place)
{
    const auto size = (int) place.size;
    return { (int) place.centreX - size / 2, (int) place.centreY - size / 2, size, size };
}

int frameFor (float proportion, int frameCount)
{
    return (int) ((float) (frameCount - 1) * proportion);
}

/** The editor's view: the background with every control at its default value, scaled by zoom (1 is the editor's
    size, 2 the artwork's).
*/
void drawPanelPreview (juce::Graphics& g, const ImageSet& images, bool powerOn, juce::Point<int> origin, int zoom,
                       float meterValue)
{
    const auto place = [&] (Rectangle<int> bounds) { return (bounds * zoom) + origin; };
    const auto& background = images.at (powerOn ? "Background.png" : "BackgroundOff.png");
    g.drawImage (background, origin.x, origin.y, PanelLayout::width * zoom, PanelLayout::height * zoom,
                 0, 0, background.getWidth(), background.getHeight());

    drawFrame (g, images, power, powerOn ? 1 : 0, 0, place (PanelLayout::power));
    drawFrame (g, images, damper, 4, 0, place (PanelLayout::damperWheel));
    drawFrame (g, images, knobMaterial, 0, 0, place (knobBounds (PanelLayout::material)));
    drawFrame (g, images, knobOutput, 2, 0, place (knobBounds (PanelLayout::plateMode)));
    drawFrame (g, images, damperDec, 0, 0, place (PanelLayout::damperDown));
    drawFrame (g, images, damperInc, 0, 0, place (PanelLayout::damperUp));

    const auto& handle = images.at ("GainHandle.png");

    for (const auto& [strip, slider] : { std::pair (PanelLayout::inputStrip, PanelLayout::inputHandle),
                                         std::pair (PanelLayout::outputStrip, PanelLayout::outputHandle) })
    {
        drawFrame (g, images, ledSlider, frameFor (0.611f, 46), 0, place (strip));

        // The slider shows the handle within its own bounds only.
        const auto handleTop = (int) ((float) (slider.getHeight() - 16) * (1.0f - 0.611f));
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (place (slider));
        g.drawImage (handle, place (slider).getX(), place (slider).getY() + handleTop * zoom,
                     handle.getWidth() / 2 * zoom, handle.getHeight() / 2 * zoom,
                     0, 0, handle.getWidth(), handle.getHeight());
    }

    drawFrame (g, images, knobSmall, frameFor (0.1f, 101), 0, place (knobBounds (PanelLayout::bassCut)));
    drawFrame (g, images, knobSmall, 0, 0, place (knobBounds (PanelLayout::preDelay)));
    drawFrame (g, images, knobSmall, frameFor (0.33f, 101), 0, place (knobBounds (PanelLayout::plateSize)));
    drawFrame (g, images, knobSmall, frameFor (0.166f, 101), 0, place (knobBounds (PanelLayout::mix)));

    for (const auto* eq : { &PanelLayout::eq1, &PanelLayout::eq2, &PanelLayout::eq3 })
        drawFrame (g, images, knobBig, 50, 0, place (knobBounds (*eq)));

    drawFrame (g, images, vuNeedle, powerOn ? frameFor (meterValue, 101) : 0, 0, place (PanelLayout::vuNeedle));
}

class Sheet
{
public:
    Sheet (juce::Graphics& graphics, const ImageSet& imageSet, const Typography& typefaces)
        : g (graphics), images (imageSet), typography (typefaces)
    {
    }

    void caption (const juce::String& text, int x, int y)
    {
        g.setColour (juce::Colour (0xffd8d2c2));
        g.fillPath (typography.text (text, 11.0f, { (float) x, (float) y }, juce::Justification::topLeft));
    }

    /** A row of frames of one strip, with a caption; returns the x after the row. */
    int row (const Strip& strip, std::initializer_list<int> frames, int column, int x, int y)
    {
        const auto& image = images.at (strip.file);
        const auto width = image.getWidth() / strip.columns;
        const auto height = image.getHeight() / strip.frameCount;
        caption (juce::String (strip.file) + (strip.columns > 1 ? " column " + juce::String (column) : juce::String()), x, y);

        for (auto frame : frames)
        {
            const Rectangle<int> cell (x, y + 22, width, height);
            g.setColour (juce::Colour (0xff2d2f33));
            g.fillRect (cell);
            drawFrame (g, images, strip, frame, column, cell);
            g.setColour (juce::Colour (0xff8a857a));
            g.fillPath (typography.text (juce::String (frame), 9.0f, { (float) x, (float) (cell.getBottom() + 5) }, juce::Justification::topLeft));
            x += width + 12;
        }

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
    constexpr int width = 2 * PanelLayout::width + 80;
    constexpr int height = 3600;
    juce::Image sheet (juce::Image::RGB, width, height, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff1a1b1d));
    Sheet layout (g, images, typography);

    layout.caption ("Background.png with every control at its default (meter at 0.6), artwork resolution", 40, 20);
    drawPanelPreview (g, images, true, { 40, 46 }, 2, 0.6f);

    layout.caption ("BackgroundOff.png at editor size", 40, 790);
    drawPanelPreview (g, images, false, { 40, 816 }, 1, 0.0f);
    layout.caption ("About.png at editor size", 1360, 790);
    const auto& about = images.at ("About.png");
    g.drawImage (about, 1360, 816, PanelLayout::width, PanelLayout::height, 0, 0, about.getWidth(), about.getHeight());

    auto y = 1210;
    auto x = layout.row (knobSmall, { 0, 25, 50, 61, 75, 100 }, 0, 40, y);
    x = layout.row (knobMaterial, { 0, 1, 2, 3, 4, 5 }, 0, x, y);
    layout.row (knobOutput, { 0, 1, 2 }, 0, x, y);

    y += 230;
    x = layout.row (knobBig, { 0, 25, 50, 75, 100 }, 0, 40, y);
    x = layout.row (power, { 0, 1 }, 0, x, y);
    x = layout.row (damperDec, { 0, 1 }, 0, x, y);
    layout.row (damperInc, { 0, 1 }, 0, x, y);

    y += 310;
    layout.row (damper, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }, 0, 40, y);
    y += 290;
    layout.row (damper, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }, 1, 40, y);

    y += 290;
    x = layout.row (ledSlider, { 0, 1, 9, 18, 27, 36, 45 }, 0, 40, y);

    // The needle over a crop of the face it moves on.
    layout.caption ("VUNeedle.png over the face", x, y);
    const auto& background = images.at ("Background.png");
    const auto face = PanelLayout::vuNeedle * 2;

    for (const auto frame : { 0, 50, 70, 100 })
    {
        const Rectangle<int> cell (x, y + 22, face.getWidth(), face.getHeight());
        g.drawImage (background, cell.getX(), cell.getY(), cell.getWidth(), cell.getHeight(), face.getX(), face.getY(), face.getWidth(), face.getHeight());
        drawFrame (g, images, vuNeedle, frame, 0, cell);
        y += face.getHeight() + 14;
    }

    y += 40;
    const auto& handle = images.at ("GainHandle.png");
    layout.caption ("GainHandle.png", 40, y);
    g.setColour (juce::Colour (0xff2d2f33));
    g.fillRect (40, y + 22, handle.getWidth(), handle.getHeight());
    g.drawImageAt (handle, 40, y + 22);
    x = 40 + handle.getWidth() + 40;
    x = layout.row (banner, { 0, 1 }, 0, x, y);
    layout.row (settings, { 0, 1 }, 0, x, y);

    return sheet.getClippedImage ({ 0, 0, width, y + 140 }).createCopy();
}
} // namespace OVN::Artwork
