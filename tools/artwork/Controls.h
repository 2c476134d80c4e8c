#pragma once

#include <juce_graphics/juce_graphics.h>

namespace OVN::Artwork
{
class Typography;

/** The LED bar under a gain fader: frame k lights the k lowest of segmentCount segments. */
juce::Image drawLedStrip (int segmentCount);

/** The cap of a gain fader, one image. The slider shows only its left 60 of 69 logical pixels, so the cap is drawn
    centred over the LED bar within them.
*/
juce::Image drawGainHandle();

/** The power switch: an unlit and a lit frame. */
juce::Image drawPowerSwitch();

/** A Damper step button, up and pressed; up is true for the step-up button. */
juce::Image drawStepButton (bool up);

/** The Damper thumbwheel: the digits 0 to 9 on a drum behind a window; the second column is the same drum lit
    from behind.
*/
juce::Image drawDamperWheel (const Typography& typography);
} // namespace OVN::Artwork
