#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace OVN
{

/** The texts of number-valued parameters and their way back. Every function here holds no state beyond its
    captures and may run on any thread, several at once. */

/** Fixed-width decimal text of x: n = x · 10^decimals rounded half away from zero (limited to the 32-bit range;
    a NaN counts as 0), written as |n| in digits, padded with leading zeros to decimals + 1 digits, with a point
    before the last `decimals` digits (none when decimals is 0), a minus sign when n < 0, then cut to `width`
    characters without rounding, then `suffix`. So 61.1 with 2 decimals in 5 characters is "61.10", 100 is "100.0",
    -16 is "-16.0" and 0.004 is "0.00". */
[[nodiscard]] juce::String fixedWidthDecimalText (double x, int decimals, int width, const juce::String& suffix);

/** The number at the start of a text, as juce::String::getFloatValue reads it: leading blanks are skipped, a unit
    behind the number is ignored, and a text without a number reads as 0. A NaN ("nan") also reads as 0: it is no
    number, and it would pass the toolkit's range limit unchanged. Infinities stay, for the callers to limit. */
[[nodiscard]] float leadingNumber (const juce::String& text);

/** The text of a float parameter shown on a scale: x = displayMinimum + v · (displayMaximum − displayMinimum) in
    double precision, rounded to float, as fixed-width decimal text with `decimals` decimals in 5 characters and the
    suffix. The maximum length that hosts pass is ignored. */
[[nodiscard]] std::function<juce::String (float, int)> scaledValueToText (float displayMinimum,
                                                                         float displayMaximum,
                                                                         int decimals,
                                                                         juce::String suffix);

/** The way back: (leading number − displayMinimum) / (displayMaximum − displayMinimum), not limited here; the
    parameter limits it to its range. */
[[nodiscard]] std::function<float (const juce::String&)> textToScaledValue (float displayMinimum, float displayMaximum);

} // namespace OVN
