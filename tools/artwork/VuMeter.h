#pragma once

#include <juce_graphics/juce_graphics.h>

namespace OVN::Artwork
{
class Typography;

/** The VU meter: its face is part of the front panel, its needle a film strip laid over the face. The needle moves
    in proportion to the meter value (a linear amplitude, 1 at full scale), so the decibel marks sit at
    10^((dB - 3) / 20) of the sweep: 0 VU at 0.708, +3 at the end.
*/
namespace VuMeter
{
    /** Paints the meter's bezel and face into the front panel, lit by its lamp or dark. */
    void paintFace (juce::Graphics& g, const Typography& typography, bool lit);

    /** The needle strip: frameCount frames sweeping from rest to full scale, each the size of the needle area. */
    juce::Image drawNeedleStrip (int frameCount);
} // namespace VuMeter
} // namespace OVN::Artwork
