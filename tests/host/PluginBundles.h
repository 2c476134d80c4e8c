#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

/** One built bundle of the plug-in, as the integration tests load it. */
struct PluginBundle
{
    const char* formatName;
    const char* path;

    juce::File getFile() const { return juce::File (juce::String::fromUTF8 (path)); }
    bool isLv2() const { return juce::String (formatName) == "LV2"; }

    friend std::ostream& operator<< (std::ostream& stream, const PluginBundle& bundle)
    {
        return stream << bundle.formatName;
    }
};

inline const PluginBundle vst3Bundle { "VST3", KX260_VST3_BUNDLE };
inline const PluginBundle lv2Bundle { "LV2", KX260_LV2_BUNDLE };
