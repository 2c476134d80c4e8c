#pragma once

#include <juce_graphics/juce_graphics.h>

namespace OVN::Artwork
{
class Typography;

/** The faceplate behind every control: legends, scales, the meter face, the logo and the rack ears, at twice the
    editor's size. With power off the meter lamp is dark and the whole plate a shade darker.
*/
juce::Image drawFrontPanel (const Typography& typography, bool powerOn);

/** The maker's mark: a ring crossed by three waves, the plate's vibration. */
void drawMakersEmblem (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour);

/** The plate's surface alone (anodised graphite with a brushed grain), shared with the About panel. */
juce::Image drawBlankPlate (juce::int64 seed);
} // namespace OVN::Artwork
