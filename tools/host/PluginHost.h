#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace OVN
{

/** Finds and instantiates VST3 and LV2 plug-ins from their bundles through JUCE's own hosting code.

    Message thread only. Destroy the instances it creates before it. */
class PluginHost
{
public:
    PluginHost();

    /** Describes the first plug-in in a bundle, a ".vst3" or ".lv2" folder.

        For an LV2 bundle the version comes from the bundle's doap:revision, which JUCE's LV2 host leaves empty. An LV2
        host finds plug-ins by URI and loads the first bundle on its search path that declares one, so the call fails
        when an LV2 host would load the plug-in's URI from another bundle than the one asked for. */
    juce::Result describe (const juce::File& bundle, juce::PluginDescription& description);

    std::unique_ptr<juce::AudioPluginInstance> createInstance (const juce::PluginDescription& description,
                                                               double sampleRate,
                                                               int blockSize,
                                                               juce::String& error) const;

private:
    juce::Result describeVst3 (const juce::File& bundle, juce::PluginDescription& description);
    juce::Result describeLv2 (const juce::File& bundle, juce::PluginDescription& description);

    juce::AudioPluginFormatManager formats;
    juce::VST3PluginFormat* vst3 = nullptr;
    juce::LV2PluginFormat* lv2 = nullptr;
    juce::StringArray loadedLv2Folders;

    JUCE_DECLARE_NON_COPYABLE (PluginHost)
};

} // namespace OVN
