/*
 * Converts between numbers and short fixed-width parameter texts. Display texts are built by
 * fixedWidthDecimalText and typed ones are read by leadingNumber; the scaled pair returns closures
 * around these two that map 0 to 1 onto a display range and back.
 */
#include "ParameterValueText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace OVN
{

namespace
{
constexpr int scaledTextWidth = 5;
}

juce::String fixedWidthDecimalText (double x, int decimals, int width, const juce::String& suffix)
{
    const auto scaled = x * std::pow (10.0, decimals);
    // Converting a NaN or an out-of-range double to an integer is undefined, so both are dealt
    // with before the cast.
    const auto limited = std::isnan (scaled) ? 0.0
                                             : std::clamp (scaled,
                                                           static_cast<double> (std::numeric_limits<int>::min()),
                                                           static_cast<double> (std::numeric_limits<int>::max()));
    const auto n = static_cast<long long> (std::round (limited));

    auto text = std::to_string (std::llabs (n));

    // For 0.05 with 2 decimals n is 5; padded to "005" it becomes "0.05" once the point is in.
    if (static_cast<int> (text.size()) < decimals + 1)
        text.insert (0, static_cast<size_t> (decimals + 1) - text.size(), '0');

    if (decimals > 0)
        text.insert (text.size() - static_cast<size_t> (decimals), 1, '.');

    // The sign follows the rounded n, so -0.004 with 2 decimals reads "0.00" without a minus.
    if (n < 0)
        text.insert (0, 1, '-');

    // Sign and point count towards the width, so -16 goes from "-16.00" to "-16.0"; integer digits
    // are cut too when the number is longer.
    if (static_cast<int> (text.size()) > width)
        text.resize (static_cast<size_t> (std::max (width, 0)));

    return juce::String (text) + suffix;
}

float leadingNumber (const juce::String& text)
{
    const auto x = text.getFloatValue();
    return std::isnan (x) ? 0.0f : x;
}

std::function<juce::String (float, int)> scaledValueToText (float displayMinimum,
                                                           float displayMaximum,
                                                           int decimals,
                                                           juce::String suffix)
{
    return [displayMinimum, displayMaximum, decimals, suffix = std::move (suffix)] (float value, int)
    {
        const auto lo = static_cast<double> (displayMinimum);
        const auto shown = static_cast<float> (lo + static_cast<double> (value) * (displayMaximum - lo));
        return fixedWidthDecimalText (shown, decimals, scaledTextWidth, suffix);
    };
}

std::function<float (const juce::String&)> textToScaledValue (float displayMinimum, float displayMaximum)
{
    return [displayMinimum, displayMaximum] (const juce::String& text)
    {
        const auto lo = static_cast<double> (displayMinimum);
        // The two ends must differ, as their difference is the divisor. On a 0 to 100 scale "25 %"
        // gives 0.25 and "150" gives 1.5.
        return static_cast<float> ((leadingNumber (text) - lo) / (displayMaximum - lo));
    };
}

} // namespace OVN
