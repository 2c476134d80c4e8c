#pragma once

#include "PlateRender.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace OVN::preview
{

struct BalanceCurve
{
    juce::String label;
    juce::Colour colour;
    std::array<double, octaveCentres.size()> balance;   // dB relative to the 1 kHz octave
};

/** One picture of octave balances, wet over dry relative to 1 kHz, one line per curve, over the limits a plate's
    balance keeps: +-3 dB from 250 Hz to 4 kHz, -8 to +3 dB at 125 Hz and 8 kHz, at most +3 dB at 16 kHz. */
juce::Image drawBalancePlot (const juce::String& heading, const std::vector<BalanceCurve>& curves);

} // namespace OVN::preview
