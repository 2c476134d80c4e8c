// kx260-render: renders a sound file, or a generated demo signal, through a VST3 or LV2 plug-in offline and writes
// the result as a WAV file.

#include "DemoSignal.h"
#include "HostedPlugin.h"
#include "PluginHost.h"
#include "RenderOptions.h"
#include "WavFileWriter.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <csignal>
#include <iostream>

namespace
{
using OVN::RenderOptions;

// KX-260 holds a change of Material, Plate Size, Damper or Plate Mode back until the control has rested for about a
// second (two at 22.05 kHz) and then cross-fades for another; this much silence after the settings lets the render
// start on the settled sound.
constexpr double settleSeconds = 5.0;

// The render ends once the output has stayed below tailEndLevel (-100 dBFS) for a second, longer than any pre-delay,
// or after maxTailSeconds, longer than any tail.
constexpr float tailEndLevel = 1.0e-5f;
constexpr double maxTailSeconds = 15.0;

struct Input
{
    juce::AudioBuffer<float> audio;
    double sampleRate = 0.0;
    juce::String source;
};

juce::String describeDuration (int numSamples, double sampleRate)
{
    return juce::String (numSamples / sampleRate, 1) + " s";
}

juce::Result readInput (const RenderOptions& options, Input& input)
{
    if (options.input == juce::File())
    {
        input.sampleRate = options.sampleRate > 0.0 ? options.sampleRate : RenderOptions::defaultSampleRate;
        input.audio = OVN::DemoSignal::create (input.sampleRate);
        input.source = "the demo signal (a drum-like hit and a chord)";
        return juce::Result::ok();
    }

    const auto path = options.input.getFullPathName();
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (options.input));

    if (reader == nullptr)
        return juce::Result::fail ("Cannot read audio from " + path);

    if (reader->numChannels < 1 || reader->numChannels > 2)
        return juce::Result::fail (path + " has " + juce::String (reader->numChannels)
                                   + " channels; the plug-in takes mono or stereo");

    if (options.sampleRate > 0.0 && ! juce::approximatelyEqual (options.sampleRate, reader->sampleRate))
        return juce::Result::fail (path + " is at " + juce::String (reader->sampleRate)
                                   + " Hz; kx260-render does not resample, so leave out --rate or give that rate");

    const auto maxLength = static_cast<juce::int64> (3600.0 * reader->sampleRate);

    if (reader->lengthInSamples <= 0 || reader->lengthInSamples > maxLength)
        return juce::Result::fail (path + " must be between one sample and one hour long");

    const auto length = static_cast<int> (reader->lengthInSamples);
    input.audio.setSize (static_cast<int> (reader->numChannels), length);

    if (! reader->read (&input.audio, 0, length, 0, true, true))
        return juce::Result::fail ("Cannot read the samples of " + path);

    input.sampleRate = reader->sampleRate;
    input.source = path;
    return juce::Result::ok();
}

/** Prepares for the input's channels to stereo. A mono input goes to both inputs of a plug-in that takes only
    stereo, as LV2 bundles made with JUCE do. */
juce::Result prepare (OVN::HostedPlugin& plugin, Input& input, int blockSize)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (input.audio.getNumChannels()));
    layout.outputBuses.add (juce::AudioChannelSet::stereo());

    if (plugin.prepare (layout, input.sampleRate, blockSize))
        return juce::Result::ok();

    if (input.audio.getNumChannels() == 1)
    {
        layout.inputBuses.set (0, juce::AudioChannelSet::stereo());

        if (plugin.prepare (layout, input.sampleRate, blockSize))
        {
            input.audio.setSize (2, input.audio.getNumSamples(), true);
            input.audio.copyFrom (1, 0, input.audio, 0, 0, input.audio.getNumSamples());
            return juce::Result::ok();
        }
    }

    return juce::Result::fail ("The plug-in takes neither " + juce::String (input.audio.getNumChannels())
                               + " input channels nor stereo with stereo output");
}

juce::String listNames (const juce::StringArray& names)
{
    return names.isEmpty() ? juce::String ("none") : "\"" + names.joinIntoString ("\", \"") + "\"";
}

/** Selects the program, then sets the parameters, each change in a block of its own: a program reaches an LV2
    plug-in within the next block, and parameter changes queued with it could arrive before it and be overwritten. */
juce::Result applySettings (OVN::HostedPlugin& plugin, const RenderOptions& options)
{
    auto& instance = plugin.getInstance();

    if (options.program.isNotEmpty())
    {
        const auto index = plugin.findProgram (options.program);

        if (index < 0)
        {
            juce::StringArray names;

            for (int i = 0; i < instance.getNumPrograms(); ++i)
                names.add (instance.getProgramName (i));

            return juce::Result::fail ("No program \"" + options.program + "\"; the plug-in has " + listNames (names));
        }

        plugin.selectProgram (index);
    }

    for (const auto& setting : options.parameters)
    {
        auto* parameter = plugin.findParameter (setting.name);

        if (parameter == nullptr)
        {
            juce::StringArray names;

            for (const auto* each : instance.getParameters())
                names.add (each->getName (1024));

            return juce::Result::fail ("No parameter \"" + setting.name + "\"; the plug-in has " + listNames (names));
        }

        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (setting.value);
        parameter->endChangeGesture();
    }

    return juce::Result::ok();
}

/** The input followed by the reverb tail, on the plug-in's output channels. */
juce::AudioBuffer<float> render (OVN::HostedPlugin& plugin, const Input& input)
{
    const auto inputLength = input.audio.getNumSamples();
    const auto numChannels = plugin.getNumChannels();
    juce::AudioBuffer<float> audio (numChannels, inputLength + static_cast<int> (maxTailSeconds * input.sampleRate));
    audio.clear();

    for (int channel = 0; channel < input.audio.getNumChannels(); ++channel)
        audio.copyFrom (channel, 0, input.audio, channel, 0, inputLength);

    juce::AudioBuffer<float> head (audio.getArrayOfWritePointers(), numChannels, 0, inputLength);
    plugin.process (head);

    const auto chunk = juce::jmax (1, static_cast<int> (0.1 * input.sampleRate));
    const auto quietToEnd = static_cast<int> (input.sampleRate);
    auto end = inputLength;
    auto quiet = 0;

    while (end < audio.getNumSamples() && quiet < quietToEnd)
    {
        const auto length = juce::jmin (chunk, audio.getNumSamples() - end);
        juce::AudioBuffer<float> part (audio.getArrayOfWritePointers(), numChannels, end, length);
        plugin.process (part);
        end += length;
        quiet = part.getMagnitude (0, length) < tailEndLevel ? quiet + length : 0;
    }

    audio.setSize (plugin.getInstance().getTotalNumOutputChannels(), end, true);
    return audio;
}

juce::Result run (const RenderOptions& options)
{
    Input input;

    if (const auto result = readInput (options, input); result.failed())
        return result;

    OVN::PluginHost host;
    juce::PluginDescription description;

    if (const auto result = host.describe (options.plugin, description); result.failed())
        return result;

    juce::String error;
    auto instance = host.createInstance (description, input.sampleRate, options.blockSize, error);

    if (instance == nullptr)
        return juce::Result::fail ("Cannot load " + options.plugin.getFullPathName() + ": " + error);

    OVN::HostedPlugin plugin (std::move (instance));
    std::cout << description.name << " " << description.version << " by " << description.manufacturerName << " ("
              << description.pluginFormatName << ", " << options.plugin.getFullPathName() << ")\n";

    if (const auto result = prepare (plugin, input, options.blockSize); result.failed())
        return result;

    // A plug-in may drop a program selection that comes before its first block.
    plugin.processSilence (options.blockSize);

    if (const auto result = applySettings (plugin, options); result.failed())
        return result;

    plugin.processSilence (static_cast<int> (settleSeconds * input.sampleRate));

    if (options.program.isNotEmpty())
        std::cout << "Program: " << options.program << "\n";

    // Only VST3 lets a host ask the plug-in for a value's text; JUCE's LV2 host makes up its own.
    const auto showsPluginTexts = description.pluginFormatName == juce::VST3PluginFormat::getFormatName();

    for (const auto& setting : options.parameters)
    {
        std::cout << setting.name << " = " << setting.value;

        if (showsPluginTexts)
            std::cout << " (" << plugin.findParameter (setting.name)->getCurrentValueAsText() << ")";

        std::cout << "\n";
    }

    const auto output = render (plugin, input);

    if (const auto result = OVN::WavFileWriter::write (options.output, output, input.sampleRate); result.failed())
        return result;

    const auto peak = juce::Decibels::gainToDecibels (output.getMagnitude (0, output.getNumSamples()));
    std::cout << "Input: " << input.source << ", " << describeDuration (input.audio.getNumSamples(), input.sampleRate)
              << " at " << input.sampleRate << " Hz, in blocks of " << options.blockSize << " samples\n"
              << "Output: " << options.output.getFullPathName() << " ("
              << describeDuration (output.getNumSamples(), input.sampleRate) << " with the reverb tail, peak "
              << juce::String (peak, 1) << " dBFS)\n";
    return juce::Result::ok();
}
} // namespace

int main (int argc, char* argv[])
{
    RenderOptions options;
    const auto parsed = RenderOptions::parse (juce::StringArray (argv + 1, argc - 1), options);

    if (parsed.failed())
    {
        std::cerr << "kx260-render: " << parsed.getErrorMessage() << "\n\n" << RenderOptions::getUsage();
        return 2;
    }

    if (options.showHelp)
    {
        std::cout << RenderOptions::getUsage();
        return 0;
    }

    // Beyond a file-size limit a write fails instead of ending the process, so that the render reports it.
    std::signal (SIGXFSZ, SIG_IGN);

    juce::ScopedJuceInitialiser_GUI juce;
    const auto result = run (options);

    if (result.failed())
    {
        std::cerr << "kx260-render: " << result.getErrorMessage() << "\n";
        return 1;
    }

    return 0;
}
