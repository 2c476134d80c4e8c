#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>

namespace OVN::Artwork
{
class Typography;

/** Every generated image by its file name. */
using ImageSet = std::map<juce::String, juce::Image>;

/** One sheet that shows the artwork without a host: the panel at full resolution with every control laid over it at
    its default setting, the panel with power off and the About panel at editor size, and each film strip at a few of
    its frames.
*/
juce::Image drawContactSheet (const ImageSet& images, const Typography& typography);
} // namespace OVN::Artwork
