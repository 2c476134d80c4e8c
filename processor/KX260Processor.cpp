/*
 * Sets up the plate reverb on top of BaseProcessor: its parameters, factory programs, channel
 * layouts and editor. The factory function constructs it, assigns dsp, then calls createParameters
 * and createPresets. Program values are stored by ParameterIndex, so a change to that order has to
 * be made in the program tables too.
 */
#include "KX260Processor.h"

#include "KX260Editor.h"
#include "KX260ParameterText.h"
#include "KX260Presets.h"
#include "ParameterIndex.h"

namespace OVN
{

KX260Processor::~KX260Processor()
{
    // The base destructor runs after this body, so the pointer is cleared rather than left
    // dangling.
    delete dsp;
    dsp = nullptr;
}

juce::AudioProcessorEditor* KX260Processor::createEditor()
{
    return new KX260Editor (*this);
}

void KX260Processor::createParameters()
{
    // Shown as 0 to 100 with two decimals.
    const auto createPercentParameter = [this] (ParameterIndex index, const juce::String& name, float defaultValue,
                                                const juce::String& suffix)
    {
        createFloatParameter (index, name, defaultValue, 0.0f, 100.0f, suffix, 2, true);
    };

    createChoiceParameter (power, "Power", { "Off", "On" }, 1);
    createPercentParameter (input, "Input", 0.611f, {});
    createPercentParameter (output, "Output", 0.611f, {});
    createChoiceParameter (plateMode, "Plate Mode", { "Mono", "Mono2Stereo", "Stereo" }, 2);
    createChoiceParameter (material, "Material", { "Steel", "Aluminum", "Bronze", "Silver", "Gold", "Titanium" }, 0);
    // The default 0.1 lies on the 0 to 1 scale and reads as "109. Hz": 990 · 0.1 + 10 = 109.0, cut
    // to four characters.
    createCustomFloatParameter (bassCut, "Bass Cut", 0.1f, bassCutToText, textToBassCut);
    createCustomFloatParameter (preDelay, "Pre Delay", 0.0f, preDelayToText, textToPreDelay);
    createPercentParameter (plateSize, "Plate Size", 0.33f, {});

    constexpr int damperDefault = 4;
    // The default passed here is the plain step 4, whereas factory programs store a step divided
    // by 9, about 0.444 for step 4.
    registerParameter (damper,
                       std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "Damper", parameterVersionHint },
                                                                  "Damper", 0, 9, damperDefault),
                       static_cast<float> (damperDefault));

    createCustomFloatParameter (eq1, "EQ 1", 0.5f, eqGainToText, textToEqGain);
    createCustomFloatParameter (eq2, "EQ 2", 0.5f, eqGainToText, textToEqGain);
    createCustomFloatParameter (eq3, "EQ 3", 0.5f, eqGainToText, textToEqGain);
    createPercentParameter (mix, "Mix", 0.166f, " %");
}

void KX260Processor::createPresets()
{
    for (const auto& program : kx260Presets)
    {
        // numPresets is both the write position and the program number, so a second call would
        // append the programs again.
        auto& preset = presets[numPresets];
        preset.number = numPresets;
        preset.name = program.name;
        preset.numValues = static_cast<int> (program.values.size());
        // The parameter count has to stay within FactoryPreset::maxValues, 64, because the copy
        // writes one element per parameter.
        std::copy (program.values.begin(), program.values.end(), preset.values);
        ++numPresets;
    }
}

bool KX260Processor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    const auto output = layouts.getMainOutputChannelSet();

    if (input.isDisabled() || output.isDisabled())
        return false;

    const auto numInputs = input.size();
    const auto numOutputs = output.size();

    // Stereo in with mono out is refused, as is anything wider than two channels.
    return (numInputs == 1 && (numOutputs == 1 || numOutputs == 2)) || (numInputs == 2 && numOutputs == 2);
}

} // namespace OVN
