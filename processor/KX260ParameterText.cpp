#include "KX260ParameterText.h"

#include "ParameterValueText.h"

#include <algorithm>
#include <cmath>

namespace OVN
{

namespace
{
// ln 100 and ln 10, each rounded to float: the text law is written with these exact values.
constexpr double logHundred = 4.605170249938965;
constexpr double logTen = 2.3025851249694824;

constexpr double preDelayBranchPoint = 0.33;
constexpr double preDelayLinearSlope = 3.03;
constexpr double preDelayScale = 0.0468;
constexpr double preDelayRate = 9.2755;
constexpr double preDelayShownLimit = 499.0;
constexpr double preDelayShownMaximum = 500.0;
} // namespace

juce::String bassCutToText (float value, int)
{
    const auto frequency = std::exp (static_cast<double> (value) * logHundred + logTen);
    return fixedWidthDecimalText (frequency, 1, 4, " Hz");
}

float textToBassCut (const juce::String& text)
{
    const auto frequency = std::clamp (leadingNumber (text), 10.0f, 1000.0f);
    return static_cast<float> ((static_cast<double> (std::log (frequency)) - logTen) / logHundred);
}

juce::String preDelayToText (float value, int)
{
    const auto v = static_cast<double> (value);
    auto milliseconds = v <= preDelayBranchPoint ? preDelayLinearSlope * v : preDelayScale * std::exp (preDelayRate * v);

    if (milliseconds > preDelayShownLimit)
        milliseconds = preDelayShownMaximum;

    return fixedWidthDecimalText (milliseconds, 3, 5, " ms");
}

float textToPreDelay (const juce::String& text)
{
    const auto milliseconds = static_cast<double> (std::clamp (leadingNumber (text), 0.0f, 500.0f));

    // The linear branch uses 0.33 as a float, not 1/3.03: the text law and its inverse meet at the float 0.33.
    if (milliseconds <= 1.0)
        return static_cast<float> (static_cast<double> (0.33f) * milliseconds);

    return static_cast<float> (std::log (milliseconds / preDelayScale) / preDelayRate);
}

juce::String eqGainToText (float value, int)
{
    return fixedWidthDecimalText (32.0 * static_cast<double> (value) - 16.0, 2, 5, " dB");
}

float textToEqGain (const juce::String& text)
{
    const auto gain = static_cast<double> (std::clamp (leadingNumber (text), -16.0f, 16.0f));
    return static_cast<float> ((gain + 16.0) * 0.03125);
}

} // namespace OVN
