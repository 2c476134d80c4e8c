/*
 * Reuses the knob's value handling for a linear fader and paints a separately held handle image on
 * top.
 */
#include "VerticalSlider.h"

#include "FilmStrip.h"

namespace OVN
{
VerticalSlider::VerticalSlider (const juce::String& resourceName, juce::Rectangle<int> bounds)
    : Knob (resourceName, 46, bounds, false),
      handleImage (FilmStrip::loadProductImage (resourceName))
{
    // Replaces the rotary style that the Knob constructor chose.
    setSliderStyle (juce::Slider::LinearVertical);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
}

VerticalSlider::~VerticalSlider() = default;

void VerticalSlider::paint (juce::Graphics& g)
{
    Knob::paint (g);

    const auto travel = (double) (getHeight() - 16);
    // The vertical axis points down, so a higher value gives a smaller top: at height 116, travel
    // is 100 and 0.25 gives 75.
    const auto top = (int) (travel + getValue() * (0.0 - travel));

    g.drawImage (handleImage, 0, top, handleImage.getWidth() / 2, handleImage.getHeight() / 2,
                 0, 0, handleImage.getWidth(), handleImage.getHeight());
}
} // namespace OVN
