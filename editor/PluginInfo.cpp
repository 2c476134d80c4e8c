/*
 * Joins the product's constants, details queried from the system and host, and the processor's
 * last prepared figures into one text.
 */
#include "PluginInfo.h"

#include "BaseProcessor.h"
#include "ProductInfo.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace OVN
{

juce::String makePluginInfoText (const BaseProcessor& processor)
{
    juce::String text;
    // One input and two outputs read "1-2". The cast cuts the sample rate to whole hertz, dropping
    // any fraction.
    text << "Plugin: " << ProductInfo::name
         << "\nVersion: " << ProductInfo::version << " BUILD " << ProductInfo::buildNumber
         << "\nFormat: " << juce::AudioProcessor::getWrapperTypeDescription (processor.wrapperType)
         << "\n\nOS: " << juce::SystemStats::getOperatingSystemName()
         << " (" << juce::SystemStats::getCpuModel() << " " << juce::SystemStats::getCpuVendor() << ")"
         << "\n\nHost: " << juce::PluginHostType().getHostDescription()
         << "\n\nChannel Config: " << processor.preparedNumInputs.load() << "-" << processor.preparedNumOutputs.load()
         << "\nBlocksize: " << processor.preparedBlockSize.load() << " Samples"
         << "\nSamplerate: " << (int) processor.preparedSampleRate.load() << " Hz";
    return text;
}

} // namespace OVN
