/*
 * setLit stores the state and requests a repaint; paint later picks the bright or dark red from
 * it.
 */
#include "Lamp.h"

namespace OVN
{

Lamp::Lamp() = default;

Lamp::~Lamp() = default;

void Lamp::setLit (bool shouldBeLit)
{
    if (lit == shouldBeLit)
        return;

    lit = shouldBeLit;
    repaint();
}

void Lamp::paint (juce::Graphics& g)
{
    g.setColour (lit ? juce::Colour (0xffff3020) : juce::Colour (0xff401008));
    g.fillEllipse (getLocalBounds().toFloat());
}

} // namespace OVN
