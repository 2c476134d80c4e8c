/*
 * Supplies the drawing effects shared by the artwork: shadows, recesses, brushed grain, film
 * strips and single images. Both kinds of shadow take one path: the shape is scaled to pixels and
 * filled into a one-channel mask, the mask is blurred, and the result is tinted and painted back
 * in logical coordinates. Grain and brightness change the stored pixels of an ARGB image directly,
 * outside any drawing context. Strips and images set up the transform from logical units to
 * pixels, and the caller's function paints within it.
 */
#include "Effects.h"

#include <cmath>
#include <vector>

namespace OVN::Artwork
{
namespace
{
/** Widths of n box filters whose succession approximates a Gaussian of standard deviation sigma. A box of odd width
    w has variance (w^2 - 1) / 12 and variances add, so m boxes of width l and n - m of width l + 2 are chosen to
    give sigma^2 as nearly as whole widths allow.
*/
std::vector<int> boxWidthsForGaussian (float sigma, int n)
{
    // Solves sigma^2 = n (w^2 - 1) / 12 for one common width w. For sigma 3 and n 3 that is the
    // root of 37, about 6.08, so lower becomes 5 and upper 7. Then m is 1.5, rounds to 2, and the
    // widths 5, 5, 7 give a variance of 8 against the wanted 9.
    const auto ideal = std::sqrt (12.0f * sigma * sigma / (float) n + 1.0f);
    auto lower = (int) std::floor (ideal);

    // An even box has no middle sample and would shift the picture. The root is at least 1, so
    // lower never falls below 1, a box that changes nothing.
    if (lower % 2 == 0)
        --lower;

    const auto upper = lower + 2;
    const auto m = std::round ((12.0f * sigma * sigma - (float) (n * lower * lower) - 4.0f * (float) (n * lower)
                                - 3.0f * (float) n)
                               / (-4.0f * (float) lower - 4.0f));

    std::vector<int> widths;

    for (int i = 0; i < n; ++i)
        widths.push_back ((float) i < m ? lower : upper);

    return widths;
}

/** One box pass over count samples spaced stride apart, reading source and writing target. */
void boxPass (const float* source, float* target, int count, int stride, int radius)
{
    // The divisor stays the full box width where the box hangs over an end, so missing samples
    // count as zero. With radius 1, four samples of 3 become 2, 3, 3, 2.
    const auto scale = 1.0f / (float) (2 * radius + 1);
    auto sum = 0.0f;

    for (int i = 0; i < radius && i < count; ++i)
        sum += source[i * stride];

    // A running sum: the sample entering the box is added before the average is written, the one
    // leaving is dropped after it. Source and target must be different buffers, because samples
    // already passed are read again.
    for (int i = 0; i < count; ++i)
    {
        if (i + radius < count)
            sum += source[(i + radius) * stride];

        target[i * stride] = sum * scale;

        if (i - radius >= 0)
            sum -= source[(i - radius) * stride];
    }
}

// Each box runs along the rows into scratch and then down the columns back into plane, so the
// result ends in plane whatever the number of widths.
void blurPlane (std::vector<float>& plane, int width, int height, const std::vector<int>& widths)
{
    std::vector<float> scratch (plane.size());

    for (auto boxWidth : widths)
    {
        const auto radius = (boxWidth - 1) / 2;

        for (int y = 0; y < height; ++y)
            boxPass (plane.data() + y * width, scratch.data() + y * width, width, 1, radius);

        for (int x = 0; x < width; ++x)
            boxPass (scratch.data() + x, plane.data() + x, height, width, radius);
    }
}

/** Scales the colour of a premultiplied ARGB pixel, which stays no brighter than its alpha. */
void scalePixel (juce::uint8* pixelData, float gain)
{
    auto* pixel = reinterpret_cast<juce::PixelARGB*> (pixelData);
    const auto alpha = pixel->getAlpha();
    const auto scaled = [gain, alpha] (juce::uint8 component)
    {
        // With alpha 100 and gain 1.2, a component of 90 would become 108 and is held at 100.
        return (juce::uint8) juce::jlimit (0, (int) alpha, juce::roundToInt ((float) component * gain));
    };

    pixel->setARGB (alpha, scaled (pixel->getRed()), scaled (pixel->getGreen()), scaled (pixel->getBlue()));
}
} // namespace

juce::ColourGradient lightFromTopLeft (juce::Colour lit, juce::Colour shaded, juce::Rectangle<float> area)
{
    return { lit, area.getTopLeft(), shaded, area.getBottomRight(), false };
}

juce::ColourGradient lightFromAbove (juce::Colour lit, juce::Colour shaded, juce::Rectangle<float> area)
{
    return { lit, area.getTopLeft(), shaded, area.getBottomLeft(), false };
}

void blur (juce::Image& image, float sigma)
{
    if (sigma <= 0.0f || ! image.isValid())
        return;

    const auto width = image.getWidth();
    const auto height = image.getHeight();
    const auto widths = boxWidthsForGaussian (sigma, 3);
    const auto channels = image.getFormat() == juce::Image::SingleChannel ? 1 : 4;

    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    std::vector<float> plane ((size_t) (width * height));

    for (int channel = 0; channel < channels; ++channel)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                plane[(size_t) (y * width + x)] = data.getPixelPointer (x, y)[channel];

        blurPlane (plane, width, height, widths);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                data.getPixelPointer (x, y)[channel]
                    = (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (plane[(size_t) (y * width + x)]));
    }
}

namespace
{
/** The shape, in pixels, drawn into a single-channel image with a margin for the blur; its origin is returned.
    Inverted, the mask covers everything but the shape.
*/
juce::Image shapeMask (const juce::Path& shape, float pixelScale, float sigma, juce::Point<int>& origin, bool inverted)
{
    // The margin has to exceed the reach of the blur: at sigma 1.5 and pixelScale 2 it is 11
    // pixels, while boxes of 5, 5 and 7 spread 7. In an inverted mask it also keeps the fading
    // outer rim away from the shape.
    const auto margin = (int) std::ceil (sigma * pixelScale * 3.0f) + 2;
    juce::Path pixelShape (shape);
    pixelShape.applyTransform (juce::AffineTransform::scale (pixelScale));
    const auto bounds = pixelShape.getBounds().getSmallestIntegerContainer().expanded (margin);

    juce::Image mask (juce::Image::SingleChannel, bounds.getWidth(), bounds.getHeight(), true);
    {
        juce::Graphics g (mask);
        g.setColour (juce::Colours::white);
        g.fillPath (pixelShape, juce::AffineTransform::translation ((float) -bounds.getX(), (float) -bounds.getY()));
    }

    if (inverted)
    {
        juce::Image::BitmapData data (mask, juce::Image::BitmapData::readWrite);

        for (int y = 0; y < mask.getHeight(); ++y)
            for (int x = 0; x < mask.getWidth(); ++x)
                *data.getPixelPointer (x, y) = (juce::uint8) (255 - *data.getPixelPointer (x, y));
    }

    origin = bounds.getPosition();
    return mask;
}
} // namespace

namespace
{
/** Blurs the mask of shape (inverted or not) and paints it with colour, moved by offset (logical pixels). */
void drawBlurredMask (juce::Graphics& g, const juce::Path& shape, bool inverted, float pixelScale, float sigma,
                      juce::Point<float> offset, juce::Colour colour)
{
    juce::Point<int> origin;
    auto mask = shapeMask (shape, pixelScale, sigma, origin, inverted);
    blur (mask, sigma * pixelScale);

    g.setColour (colour);
    // The mask is placed in pixels and then shrunk to logical units; g's own scale enlarges it
    // again, so it lands at its original size. The last argument fills the mask with the current
    // colour.
    g.drawImageTransformed (mask,
                            juce::AffineTransform::translation ((float) origin.x, (float) origin.y)
                                .translated (offset.x * pixelScale, offset.y * pixelScale)
                                .scaled (1.0f / pixelScale),
                            true);
}
} // namespace

void drawShadow (juce::Graphics& g, const juce::Path& shape, float pixelScale, float sigma, juce::Point<float> offset,
                 juce::Colour colour)
{
    drawBlurredMask (g, shape, false, pixelScale, sigma, offset, colour);
}

void drawInnerShadow (juce::Graphics& g, const juce::Path& shape, float pixelScale, float sigma,
                      juce::Point<float> offset, juce::Colour colour)
{
    // The blurred surround, seen through the shape, darkens the shape along its edges.
    juce::Graphics::ScopedSaveState state (g);
    // Without the clip the surround would tint everything round the shape. A downward offset
    // pushes it over the upper edge.
    g.reduceClipRegion (shape);
    drawBlurredMask (g, shape, true, pixelScale, sigma, offset, colour);
}

void applyBrushedGrain (juce::Image& image, juce::Rectangle<int> area, juce::int64 seed, float strength)
{
    area = area.getIntersection (image.getBounds());

    if (area.isEmpty())
        return;

    juce::Random random (seed);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);

    const auto width = area.getWidth();
    std::vector<float> noise ((size_t) width), streak ((size_t) width);
    // The weights 0.92 and 0.08 add up to 1, which keeps the drift between -1 and 1.
    auto rowDrift = 0.0f;

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        // A brushed surface: rows drift slowly, and within a row the scratches are long thin streaks.
        rowDrift = 0.92f * rowDrift + 0.08f * (random.nextFloat() * 2.0f - 1.0f);

        for (auto& n : noise)
            n = random.nextFloat() * 2.0f - 1.0f;

        // Each pass averages 49 neighbours, and the second returns the result to noise. The spread
        // shrinks from about 0.58 to about 0.07, which the factor 4 below partly makes up.
        boxPass (noise.data(), streak.data(), width, 1, 24);
        boxPass (streak.data(), noise.data(), width, 1, 24);

        for (int x = 0; x < width; ++x)
        {
            const auto grain = 0.45f * rowDrift + 4.0f * noise[(size_t) x] + 0.25f * (random.nextFloat() * 2.0f - 1.0f);
            scalePixel (data.getPixelPointer (area.getX() + x, y), 1.0f + strength * grain);
        }
    }
}

void scaleBrightness (juce::Image& image, float gain)
{
    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            scalePixel (data.getPixelPointer (x, y), gain);
}

juce::Image drawFilmStrip (int frameWidth, int frameHeight, int frameCount, int columns, float pixelScale,
                           const std::function<void (juce::Graphics&, int frame, int column)>& paintFrame)
{
    juce::Image strip (juce::Image::ARGB, frameWidth * columns, frameHeight * frameCount, true);
    juce::Graphics g (strip);

    for (int column = 0; column < columns; ++column)
    {
        for (int frame = 0; frame < frameCount; ++frame)
        {
            juce::Graphics::ScopedSaveState state (g);
            // The clip comes before the transform and is therefore in strip pixels. The saved
            // state restores both for the next frame.
            g.reduceClipRegion (column * frameWidth, frame * frameHeight, frameWidth, frameHeight);
            g.addTransform (juce::AffineTransform::scale (pixelScale)
                                .translated ((float) (column * frameWidth), (float) (frame * frameHeight)));
            paintFrame (g, frame, column);
        }
    }

    return strip;
}

juce::Image drawImage (int width, int height, float pixelScale, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (pixelScale));
    paint (g);
    return image;
}
} // namespace OVN::Artwork
