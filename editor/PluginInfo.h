#pragma once

#include <juce_core/juce_core.h>

namespace OVN
{

class BaseProcessor;

/** The plug-in information text for support: product, version and build, plug-in format, operating system,
    processor, host, and the channel counts, block size and sample rate of the processor's last preparation
    (all 0 before the first). Eleven lines, the fourth, sixth and eighth empty, no line break at the end.
    Message thread; the prepared values are read atomically, one by one. */
juce::String makePluginInfoText (const BaseProcessor& processor);

} // namespace OVN
