#pragma once

#include <juce_graphics/juce_graphics.h>

namespace OVN::Artwork
{
class Typography;

/** The bottom bar's banner with the maker's name: an up and a pressed frame. */
juce::Image drawBanner (const Typography& typography);

/** The bottom bar's settings button, a gear: an up and a pressed frame. */
juce::Image drawSettingsButton();

/** The About panel: the product's name and what it is, with the top-left corner kept clear for the version label. */
juce::Image drawAboutPanel (const Typography& typography);
} // namespace OVN::Artwork
