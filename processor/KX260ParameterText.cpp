/*
 * Turns the 0 to 1 values of the bass cut, pre-delay and EQ parameters into display text, and
 * typed text back into such values. Each pair is a law and its inverse: the way out ends in
 * fixedWidthDecimalText, the way back starts with leadingNumber and a clamp to the shown range.
 */
#include "KX260ParameterText.h"

#include "ParameterLaws.h"
#include "ParameterValueText.h"

#include <algorithm>
#include <cmath>

namespace OVN
{

namespace
{
constexpr double bassCutLowest = 10.0;
constexpr double bassCutSpan = 990.0;

constexpr double preDelayBranchPoint = 0.33;
constexpr double preDelayLinearSlope = 3.03;
constexpr double preDelayScale = 0.0468;
constexpr double preDelayRate = 9.2755;
constexpr double preDelayShownLimit = 499.0;
constexpr double preDelayShownMaximum = 500.0;
} // namespace

juce::String bassCutToText (float value, int)
{
    // The engine's own law, so the text shows the corner the high-pass is designed at.
    return fixedWidthDecimalText (bassCutFrequency (value), 1, 4, " Hz");
}

float textToBassCut (const juce::String& text)
{
    // A text without a number reads as 0 and is raised to 10 Hz, so it gives 0; "109" gives 99 /
    // 990 = 0.1.
    const auto frequency = static_cast<double> (std::clamp (leadingNumber (text), 10.0f, 1000.0f));
    return static_cast<float> ((frequency - bassCutLowest) / bassCutSpan);
}

juce::String preDelayToText (float value, int)
{
    const auto v = static_cast<double> (value);
    auto milliseconds = v <= preDelayBranchPoint ? preDelayLinearSlope * v : preDelayScale * std::exp (preDelayRate * v);

    // At v = 1 the curve reaches only about 499.5 ms, so without this step the top of the range
    // would not read 500.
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
    // 0.03125 is exactly 1 / 32, so 0 dB gives exactly 0.5, the default of the three EQ
    // parameters.
    return static_cast<float> ((gain + 16.0) * 0.03125);
}

} // namespace OVN
