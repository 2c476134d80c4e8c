/*
 * Replaces the toolkit's tick box with one half of a two-frame image, picked at each paint from
 * the toggle state and invert.
 */
#include "Toggle.h"

#include "FilmStrip.h"

namespace OVN
{
Toggle::Toggle (const juce::String& resourceName, juce::Rectangle<int> bounds)
    : image (FilmStrip::loadProductImage (resourceName)),
      frameWidth (image.getWidth()),
      frameHeight (FilmStrip::frameExtent (image.getHeight(), 2))
{
    setBounds (bounds);
}

Toggle::~Toggle() = default;

void Toggle::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (onDoubleClick != nullptr)
        onDoubleClick (e);

    juce::Button::mouseDown (e);
}

void Toggle::paint (juce::Graphics& g)
{
    const auto on = getToggleState();
    // With invert false, on compares true with true and takes row 0; off differs and takes the
    // lower frame.
    const auto sourceY = on != ! invert ? frameHeight : 0;
    g.drawImage (image, 0, 0, getWidth(), getHeight(), column * frameWidth, sourceY, frameWidth, frameHeight);
}
} // namespace OVN
