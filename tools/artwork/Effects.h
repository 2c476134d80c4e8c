#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace OVN::Artwork
{
/** A gradient across area for light falling from the top left: lit at its top-left corner, shaded at its
    bottom-right corner.
*/
juce::ColourGradient lightFromTopLeft (juce::Colour lit, juce::Colour shaded, juce::Rectangle<float> area);

/** A gradient down area for light falling from above: lit along its top edge, shaded along its bottom edge. */
juce::ColourGradient lightFromAbove (juce::Colour lit, juce::Colour shaded, juce::Rectangle<float> area);

/** Blurs every channel of an image in place with three box passes per axis, which approximates a Gaussian of
    standard deviation sigma (in pixels) to within a few per cent. Edges are treated as transparent.
*/
void blur (juce::Image& image, float sigma);

/** Paints a soft shadow of shape: the shape, in g's logical coordinates, filled, moved by offset, blurred by sigma
    (logical pixels) and tinted with colour. pixelScale is the scale of g's transform.
*/
void drawShadow (juce::Graphics& g, const juce::Path& shape, float pixelScale, float sigma, juce::Point<float> offset,
                 juce::Colour colour);

/** Paints the inner shadow of a recess: the area of shape darkened along the edges that face the light. */
void drawInnerShadow (juce::Graphics& g, const juce::Path& shape, float pixelScale, float sigma,
                      juce::Point<float> offset, juce::Colour colour);

/** Gives the pixels of area the fine horizontal grain of brushed metal: each row is scaled by a slowly varying
    brightness and each pixel by a streak of noise drawn out along the row. strength is the largest change of
    brightness. Reproducible for a given seed.
*/
void applyBrushedGrain (juce::Image& image, juce::Rectangle<int> area, juce::int64 seed, float strength);

/** Scales the colour of every pixel of the image by gain, keeping its alpha. */
void scaleBrightness (juce::Image& image, float gain);

/** Draws a film strip: frameCount frames of frameWidth by frameHeight pixels stacked from the top, in columns side
    by side. paintFrame draws one frame in logical coordinates (pixels / pixelScale) with its origin at the frame's
    top-left corner, clipped to the frame.
*/
juce::Image drawFilmStrip (int frameWidth, int frameHeight, int frameCount, int columns, float pixelScale,
                           const std::function<void (juce::Graphics&, int frame, int column)>& paintFrame);

/** An image of width by height pixels, transparent at first, drawn by paint in logical coordinates
    (pixels / pixelScale).
*/
juce::Image drawImage (int width, int height, float pixelScale, const std::function<void (juce::Graphics&)>& paint);
} // namespace OVN::Artwork
