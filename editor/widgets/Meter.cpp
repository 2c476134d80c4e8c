#include "Meter.h"

#include "ApproximatelyEqual.h"

#include <cmath>

namespace OVN
{
Meter::Meter (juce::Rectangle<int> bounds)
{
    setBounds (bounds);
    setValue (0.0);
}

Meter::~Meter() = default;

void Meter::setValue (double newValue)
{
    if (approximatelyEqual (newValue, value))
        return;

    // A NaN level from the engine would otherwise be stored and turned into a frame index.
    value = std::isnan (newValue) ? 0.0 : juce::jlimit (0.0, 1.0, newValue);

    if (label != nullptr)
    {
        const auto text = valueToText != nullptr ? valueToText (value) : juce::String (value);
        label->setText (text, juce::dontSendNotification);
    }

    repaint();
}
} // namespace OVN
