#pragma once

#include <juce_graphics/juce_graphics.h>

namespace OVN::Artwork
{
/** A continuous knob seen from the front: black knurled skirt, spun aluminium cap, white pointer line. frameCount
    frames turn the pointer over the rotary arc; size is the knob's logical size, the frames are twice as large.
*/
juce::Image drawRoundKnobStrip (float size, int frameCount);

/** A rotary switch with a pointer-shaped bakelite knob, one frame per position over the rotary arc. */
juce::Image drawSelectorKnobStrip (float size, int positionCount);
} // namespace OVN::Artwork
