/*
 * Loads its strip once at construction, then turns the level kept by the base class into a source
 * row at each paint.
 */
#include "ImageMeter.h"

#include "FilmStrip.h"

namespace OVN
{
ImageMeter::ImageMeter (const juce::String& resourceName, int numFrames, juce::Rectangle<int> bounds)
    : Meter (bounds),
      frameCount (numFrames),
      image (FilmStrip::loadProductImage (resourceName)),
      frameWidth (image.getWidth()),
      frameHeight (FilmStrip::frameExtent (image.getHeight(), frameCount))
{
    setBounds (bounds);
    setValue (0.0);
}

ImageMeter::~ImageMeter() = default;

void ImageMeter::paint (juce::Graphics& g)
{
    // setValue limits value to 0 to 1, so the index stays on the strip: 64 frames at 0.5 give 31,
    // or 32 inverted.
    const auto t = (int) ((frameCount - 1) * value);
    const auto frame = invert ? frameCount - 1 - t : t;
    g.drawImage (image, 0, 0, getWidth(), getHeight(), 0, frame * frameHeight, frameWidth, frameHeight);
}
} // namespace OVN
