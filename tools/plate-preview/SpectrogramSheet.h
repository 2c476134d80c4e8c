#pragma once

#include "Spectrogram.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace OVN::preview
{

struct SpectrogramPanel
{
    juce::String title;
    const Spectrogram* spectrogram;
    double seconds;          // the time axis runs from 0 to this
    double referenceLevel;   // the dB drawn at the top of the colour scale
    double rangeDecibels;    // the span of the colour scale below the reference
};

/** One picture of spectrograms in a grid, row by row: frequency 40 Hz to 20 kHz on a log axis, level on one colour
    scale from each panel's reference down by its range. */
juce::Image drawSpectrogramSheet (const juce::String& heading, const juce::String& note,
                                  const std::vector<SpectrogramPanel>& panels, int columns);

} // namespace OVN::preview
