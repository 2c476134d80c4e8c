#include "Meter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace OVN
{
namespace
{
/** Equal within the smallest normal double or within the double epsilon of the larger magnitude; non-finite values
    are equal only when identical.
*/
bool approximatelyEqual (double a, double b) noexcept
{
    if (! (std::isfinite (a) && std::isfinite (b)))
        return a == b;

    const auto difference = std::abs (a - b);
    return difference <= std::numeric_limits<double>::min()
        || difference <= std::numeric_limits<double>::epsilon() * std::max (std::abs (a), std::abs (b));
}
} // namespace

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
