// The start of playback through the built VST3 and LV2 bundles, loaded with JUCE's hosting code: a new instance
// restores a state that changes Plate Mode, Material, Plate Size and Damper, is prepared at 48 kHz and renders its
// first second of noise. Reports the first block's time and the largest later block's, in percent of the block's
// duration.

#include "FirstBlockTimes.h"
#include "HostedPlugin.h"
#include "PluginHost.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;

juce::AudioProcessor::BusesLayout stereo()
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    return layout;
}

void setValue (OVN::HostedPlugin& plugin, const char* name, float normalised)
{
    if (auto* parameter = plugin.findParameter (name))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (normalised);
        parameter->endChangeGesture();
    }
}

void firstBlockThroughHost (benchmark::State& state, const char* bundle)
{
    const int blockSize = static_cast<int> (state.range (0));

    OVN::PluginHost host;
    juce::PluginDescription description;

    if (const auto result = host.describe (juce::File (juce::String::fromUTF8 (bundle)), description); result.failed())
    {
        state.SkipWithError (result.getErrorMessage().toRawUTF8());
        return;
    }

    const auto instantiate = [&]() -> std::unique_ptr<OVN::HostedPlugin> {
        juce::String error;
        auto instance = host.createInstance (description, sampleRate, blockSize, error);
        return instance == nullptr ? nullptr : std::make_unique<OVN::HostedPlugin> (std::move (instance));
    };

    // The state: "Mono2Stereo", "Gold", Plate Size 0.8, Damper 9 (normalised values).
    juce::MemoryBlock saved;
    {
        auto source = instantiate();

        if (source == nullptr || ! source->prepare (stereo(), sampleRate, blockSize))
        {
            state.SkipWithError ("cannot instantiate");
            return;
        }

        setValue (*source, "Plate Mode", 0.5f);
        setValue (*source, "Material", 0.8f);
        setValue (*source, "Plate Size", 0.8f);
        setValue (*source, "Damper", 1.0f);
        source->processSilence (blockSize);
        source->getInstance().getStateInformation (saved);
    }

    // A second of noise, rendered in place block by block.
    const auto blocks = static_cast<int> (sampleRate) / blockSize;
    juce::AudioBuffer<float> audio (2, blocks * blockSize);
    juce::Random random (5);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (channel, i, 0.5f * random.nextFloat() - 0.25f);

    FirstBlockTimes times;

    for (auto _ : state)
    {
        auto plugin = instantiate();

        if (plugin == nullptr)
        {
            state.SkipWithError ("cannot instantiate");
            return;
        }

        plugin->getInstance().setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));

        if (! plugin->prepare (stereo(), sampleRate, blockSize))
        {
            state.SkipWithError ("stereo to stereo refused");
            return;
        }

        auto input = audio;

        times.measure (state, blocks, [&] (int b) {
            juce::AudioBuffer<float> block (input.getArrayOfWritePointers(), 2, b * blockSize, blockSize);
            plugin->process (block);
        });
    }

    times.report (state, blockSize / sampleRate);
}

BENCHMARK_CAPTURE (firstBlockThroughHost, VST3, KX260_VST3_BUNDLE)
    ->Arg (64)->Arg (512)->UseManualTime()->Iterations (20)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (firstBlockThroughHost, LV2, KX260_LV2_BUNDLE)
    ->Arg (64)->Arg (512)->UseManualTime()->Iterations (20)->Unit (benchmark::kMicrosecond);

} // namespace

// JUCE's hosting code needs the message manager on this thread.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
