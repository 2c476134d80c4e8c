/*
 * Holds a strip together with the frame size derived from it, and paints by scaling one frame to
 * the button's current size.
 */
#include "ImageButton.h"

#include "FilmStrip.h"

namespace OVN
{
ImageButton::ImageButton (juce::Image newImage, int newFrameCount, juce::Rectangle<int> bounds)
    : juce::Button ("ImageButton")
{
    setBounds (bounds);
    setImage (std::move (newImage), newFrameCount);
}

ImageButton::~ImageButton() = default;

void ImageButton::setImage (juce::Image newImage, int newFrameCount)
{
    frameCount = newFrameCount;
    image = std::move (newImage);
    // Reads the count and image stored just above, so those assignments come first: a strip 100
    // pixels high with 2 frames gives 50.
    frameHeight = FilmStrip::frameExtent (image.getHeight(), frameCount);
    frameWidth = image.getWidth();
    repaint();
}

void ImageButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto frame = frameMap[shouldDrawButtonAsDown ? 1 : 0];
    g.drawImage (image, 0, 0, getWidth(), getHeight(), 0, frame * frameHeight, frameWidth, frameHeight);
}
} // namespace OVN
