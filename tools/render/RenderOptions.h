#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace OVN
{

/** The command line of kx260-render. */
struct RenderOptions
{
    struct ParameterValue
    {
        juce::String name;
        float value; // normalised, 0 to 1
    };

    juce::File plugin { "~/.vst3/KX-260.vst3" };
    juce::String program; // empty: the plug-in's state as it loads
    std::vector<ParameterValue> parameters; // applied in order, after the program
    double sampleRate = 0.0; // 0: the input's rate, or defaultSampleRate for the demo signal
    int blockSize = 512;
    juce::File input; // none: the demo signal
    juce::File output { juce::File::getCurrentWorkingDirectory().getChildFile ("kx260-render.wav") };
    bool showHelp = false;

    static constexpr double defaultSampleRate = 48000.0;

    /** Reads the arguments that follow the program name; relative paths are taken from the working directory. */
    static juce::Result parse (const juce::StringArray& arguments, RenderOptions& options);

    static juce::String getUsage();
};

} // namespace OVN
