#pragma once

#include <juce_core/juce_core.h>

namespace OVN
{

/** The custom texts of the plate's parameters and their way back. v is the plain value, 0 to 1; each law runs in
    double precision on v widened from float unless it says otherwise. The maximum length that hosts pass is
    ignored. No state; any thread.

    Texts convert back through the leading number of the text (see leadingNumber), limited to the shown range, so
    no text is refused. */

/** Bass Cut: the engine's corner frequency f = 990 v + 10 Hz (bassCutFrequency, single precision); one decimal in
    four characters, so "10.0 Hz", "109. Hz", "1000 Hz". Text converts back as v = (f - 10) / 990. */
[[nodiscard]] juce::String bassCutToText (float value, int maximumLength);
[[nodiscard]] float textToBassCut (const juce::String& text);

/** Pre Delay in milliseconds: t = 3.03 · v up to v = 0.33 (compared in double, so the float nearest 0.33 is above
    it), else t = 0.0468 · e^(9.2755 · v); anything above 499 ms shows as 500. Three decimals in five characters. */
[[nodiscard]] juce::String preDelayToText (float value, int maximumLength);
[[nodiscard]] float textToPreDelay (const juce::String& text);

/** EQ 1 to EQ 3: g = 32 · v − 16 dB; two decimals in five characters, so "-16.0 dB", "0.00 dB", "16.00 dB". */
[[nodiscard]] juce::String eqGainToText (float value, int maximumLength);
[[nodiscard]] float textToEqGain (const juce::String& text);

} // namespace OVN
