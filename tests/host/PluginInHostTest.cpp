#include "ExpectedPlugin.h"
#include "HostedPlugin.h"
#include "PluginBundles.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// The engine holds a change of Material, Plate Size, Damper or Plate Mode back for about a second and then
// cross-fades for another; after this much silence a changed plug-in sounds like one that started with the values.
constexpr int settleSamples = static_cast<int> (3.0 * sampleRate);

// A preparation mutes the output for a second with one output channel, half a second with two, and then releases
// the mute with a 50 ms glide.
constexpr int unmuteSamples = static_cast<int> (1.2 * sampleRate);

juce::AudioProcessor::BusesLayout makeLayout (int numInputs, int numOutputs)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (numInputs));
    layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (numOutputs));
    return layout;
}

/** Independent white noise on every channel for the first burstSamples, silence after it. */
juce::AudioBuffer<float> makeNoiseBurst (int numChannels, int burstSamples, int totalSamples)
{
    juce::Random random (260);
    juce::AudioBuffer<float> audio (numChannels, totalSamples);
    audio.clear();

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < burstSamples; ++i)
            audio.setSample (channel, i, 0.5f * (2.0f * random.nextFloat() - 1.0f));

    return audio;
}

/** RMS over the first numChannels channels of a stretch of samples. */
float rms (const juce::AudioBuffer<float>& audio, int numChannels, int start, int length)
{
    auto sum = 0.0;

    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto level = audio.getRMSLevel (channel, start, length);
        sum += static_cast<double> (level) * level;
    }

    return static_cast<float> (std::sqrt (sum / numChannels));
}

bool allFinite (const juce::AudioBuffer<float>& audio)
{
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
    {
        const auto* samples = audio.getReadPointer (channel);

        if (! std::all_of (samples, samples + audio.getNumSamples(), [] (float x) { return std::isfinite (x); }))
            return false;
    }

    return true;
}

float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int numChannels)
{
    auto result = 0.0f;

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            result = std::max (result, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));

    return result;
}

/** The reverberation time at 1 kHz of the first two channels' response to a click at sample `click`: the band
    around 1 kHz (a band-pass of Q 1.41, about an octave wide), its backward-integrated energy, and three times the
    time that takes to fall from -5 to -25 dB. 0 when it does not fall that far. */
double reverbTimeAt1kHz (const juce::AudioBuffer<float>& audio, int click)
{
    const auto length = audio.getNumSamples() - click;
    std::vector<double> energy (static_cast<size_t> (length), 0.0);

    for (int channel = 0; channel < 2; ++channel)
    {
        juce::IIRFilter band;
        band.setCoefficients (juce::IIRCoefficients::makeBandPass (sampleRate, 1000.0, 1.41));

        for (int i = 0; i < length; ++i)
        {
            const auto y = static_cast<double> (band.processSingleSampleRaw (audio.getSample (channel, click + i)));
            energy[static_cast<size_t> (i)] += y * y;
        }
    }

    for (auto i = length - 1; i > 0; --i)
        energy[static_cast<size_t> (i - 1)] += energy[static_cast<size_t> (i)];

    const auto timeOfLevel = [&] (double decibels) {
        const auto threshold = energy.front() * std::pow (10.0, decibels / 10.0);
        const auto found = std::find_if (energy.begin(), energy.end(), [threshold] (double e) { return e <= threshold; });
        return found == energy.end() ? -1.0 : static_cast<double> (found - energy.begin()) / sampleRate;
    };

    const auto t5 = timeOfLevel (-5.0);
    const auto t25 = timeOfLevel (-25.0);
    return t5 < 0.0 || t25 < 0.0 ? 0.0 : 3.0 * (t25 - t5);
}

/** Silence with a click on both channels at sample `click`. */
juce::AudioBuffer<float> makeClick (int click, int totalSamples)
{
    juce::AudioBuffer<float> audio (2, totalSamples);
    audio.clear();
    audio.setSample (0, click, 0.5f);
    audio.setSample (1, click, 0.5f);
    return audio;
}

void setNormalisedValue (OVN::HostedPlugin& plugin, const char* name, float value)
{
    auto* parameter = plugin.findParameter (name);
    ASSERT_NE (parameter, nullptr) << name;
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (value);
    parameter->endChangeGesture();
}

class PluginInHost : public testing::TestWithParam<PluginBundle>
{
protected:
    /** A new instance of the bundle under test, or nullptr after reporting why there is none. */
    std::unique_ptr<OVN::HostedPlugin> load (juce::PluginDescription* descriptionOut = nullptr)
    {
        juce::PluginDescription description;

        if (const auto result = host.describe (GetParam().getFile(), description); result.failed())
        {
            ADD_FAILURE() << result.getErrorMessage();
            return nullptr;
        }

        juce::String error;
        auto instance = host.createInstance (description, sampleRate, blockSize, error);

        if (instance == nullptr)
        {
            ADD_FAILURE() << "Cannot instantiate " << GetParam().path << ": " << error;
            return nullptr;
        }

        if (descriptionOut != nullptr)
            *descriptionOut = description;

        return std::make_unique<OVN::HostedPlugin> (std::move (instance));
    }

    /** Loads an instance, prepares it for stereo to stereo and runs silence until the mute that follows a
        preparation has lifted. By then both formats report what the plug-in holds, and a program selection is no
        longer the first one, which the plug-in drops. */
    std::unique_ptr<OVN::HostedPlugin> loadRunning()
    {
        auto plugin = load();

        if (plugin == nullptr)
            return nullptr;

        if (! plugin->prepare (makeLayout (2, 2), sampleRate, blockSize))
        {
            ADD_FAILURE() << "Stereo to stereo refused";
            return nullptr;
        }

        plugin->processSilence (unmuteSamples);
        return plugin;
    }

    static std::vector<float> readValues (const OVN::HostedPlugin& plugin)
    {
        std::vector<float> values;

        for (const auto& parameter : expected::parameters)
            if (auto* hosted = plugin.findParameter (parameter.name))
                values.push_back (hosted->getValue());

        return values;
    }

    OVN::PluginHost host;
};

TEST_P (PluginInHost, ShowsItsIdentity)
{
    juce::PluginDescription description;
    const auto plugin = load (&description);
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (description.name, expected::name);
    EXPECT_EQ (description.manufacturerName, expected::manufacturer);
    EXPECT_EQ (description.version, expected::version);
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
    EXPECT_EQ (plugin->getInstance().getName(), expected::name);

    ASSERT_TRUE (plugin->prepare (makeLayout (2, 2), sampleRate, blockSize));
    plugin->processSilence (blockSize);
    EXPECT_EQ (plugin->getInstance().getLatencySamples(), 0);
}

TEST_P (PluginInHost, ShowsTheThirteenParametersAtTheirDefaults)
{
    const auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    const auto& instance = plugin->getInstance();
    const auto& parameters = instance.getParameters();
    ASSERT_GE (parameters.size(), expected::numParameters);
    std::vector<const juce::AudioProcessorParameter*> found;

    for (int i = 0; i < expected::numParameters; ++i)
    {
        const auto& want = expected::parameters[static_cast<size_t> (i)];
        SCOPED_TRACE (want.name);

        // VST3 keeps the plug-in's order; JUCE's LV2 host sorts the parameters by their URIs.
        const auto* parameter = GetParam().isLv2() ? plugin->findParameter (want.name) : parameters[i];
        ASSERT_NE (parameter, nullptr);
        found.push_back (parameter);

        EXPECT_EQ (parameter->getName (1024), want.name);
        EXPECT_NEAR (parameter->getDefaultValue(), want.defaultValue, 1e-6);
        EXPECT_NEAR (parameter->getValue(), want.defaultValue, 1e-6);

        // juce::AudioParameterInt does not call itself discrete, so the VST3 wrapper declares no steps for Damper;
        // the LV2 bundle declares it an integer.
        if (want.numSteps > 0 && (GetParam().isLv2() || want.name != std::string ("Damper")))
        {
            EXPECT_TRUE (parameter->isDiscrete());
            EXPECT_EQ (parameter->getNumSteps(), want.numSteps);
        }

        // LV2 has no call that turns a value into the plug-in's text: JUCE's LV2 host shows the labels of a
        // choice's scale points and makes up its own texts for other parameters.
        if (! GetParam().isLv2() || parameter->isDiscrete())
        {
            EXPECT_EQ (parameter->getCurrentValueAsText(), want.defaultText);
        }
    }

    // Besides them only what the format adds: the host's bypass and, in VST3, the program change.
    for (const auto* parameter : parameters)
    {
        if (std::find (found.begin(), found.end(), parameter) != found.end())
            continue;

        const auto isBypass = parameter == instance.getBypassParameter();
        const auto isProgramChange = ! GetParam().isLv2() && parameter->getName (1024) == "Program";
        EXPECT_TRUE (isBypass || isProgramChange) << "unexpected parameter " << parameter->getName (1024);
    }

    EXPECT_NE (instance.getBypassParameter(), nullptr);
}

TEST_P (PluginInHost, AcceptsMonoAndStereoInputsButNotStereoToMono)
{
    struct Case
    {
        int numInputs, numOutputs;
        bool acceptedInVst3, acceptedInLv2;
    };

    // JUCE's LV2 wrapper declares the default buses as fixed ports, two in and two out, and its LV2 host accepts
    // exactly the declared layout.
    constexpr Case cases[] {
        { 1, 1, true, false },
        { 1, 2, true, false },
        { 2, 2, true, true },
        { 2, 1, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.numInputs << " in, " << c.numOutputs << " out");
        const auto plugin = load();
        ASSERT_NE (plugin, nullptr);

        const auto accepted = GetParam().isLv2() ? c.acceptedInLv2 : c.acceptedInVst3;
        ASSERT_EQ (plugin->prepare (makeLayout (c.numInputs, c.numOutputs), sampleRate, blockSize), accepted);

        if (! accepted)
            continue;

        EXPECT_EQ (plugin->getInstance().getTotalNumInputChannels(), c.numInputs);
        EXPECT_EQ (plugin->getInstance().getTotalNumOutputChannels(), c.numOutputs);

        plugin->processSilence (unmuteSamples);
        auto audio = makeNoiseBurst (plugin->getNumChannels(), blockSize * 8, blockSize * 40);
        audio.clear (c.numInputs, audio.getNumChannels() - c.numInputs);
        plugin->process (audio);

        EXPECT_TRUE (allFinite (audio));
        EXPECT_GT (rms (audio, c.numOutputs, 0, audio.getNumSamples()), 1e-3f);
    }
}

TEST_P (PluginInHost, ChoosesAPlateModeByItsLabel)
{
    // Renders a burst of noise on the left input alone after choosing the Plate Mode labels in turn, as a host's
    // menu chooses them, and reads the right output.
    const auto renderAfterChoosing = [this] (std::initializer_list<const char*> labels)
    {
        const auto plugin = loadRunning();
        juce::AudioBuffer<float> audio;

        if (plugin == nullptr)
            return audio;

        auto* plateMode = plugin->findParameter ("Plate Mode");

        if (plateMode == nullptr)
        {
            ADD_FAILURE() << "no Plate Mode";
            return audio;
        }

        for (const auto* label : labels)
        {
            plateMode->beginChangeGesture();
            plateMode->setValueNotifyingHost (plateMode->getValueForText (label));
            plateMode->endChangeGesture();
            plugin->processSilence (settleSamples);
            EXPECT_EQ (plateMode->getCurrentValueAsText(), label);
        }

        const auto burst = static_cast<int> (0.1 * sampleRate);
        audio = makeNoiseBurst (2, burst, burst + static_cast<int> (sampleRate));
        audio.clear (1, 0, audio.getNumSamples());
        plugin->process (audio);
        return audio;
    };

    // "Mono2Stereo" spreads the one input over both outputs; "Stereo" keeps the right channel to the right input,
    // which is silent. Choosing "Stereo" after "Mono2Stereo" makes sure that the label moved the plug-in.
    const auto spread = renderAfterChoosing ({ "Mono2Stereo" });
    const auto separate = renderAfterChoosing ({ "Mono2Stereo", "Stereo" });
    ASSERT_EQ (spread.getNumChannels(), 2);
    ASSERT_EQ (separate.getNumChannels(), 2);

    EXPECT_GT (spread.getRMSLevel (1, 0, spread.getNumSamples()), 1e-3f);
    EXPECT_GT (separate.getRMSLevel (0, 0, separate.getNumSamples()), 1e-3f);
    EXPECT_EQ (separate.getMagnitude (1, 0, separate.getNumSamples()), 0.0f);
}

TEST_P (PluginInHost, ListsTheSixteenFactoryProgramsByName)
{
    const auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    auto& instance = plugin->getInstance();
    ASSERT_EQ (instance.getNumPrograms(), expected::numPrograms);

    juce::StringArray listed, wanted;

    for (int i = 0; i < expected::numPrograms; ++i)
    {
        listed.add (instance.getProgramName (i));
        wanted.add (expected::programs[static_cast<size_t> (i)].name);
    }

    // LV2 hosts list presets sorted by name; VST3 keeps the plug-in's order.
    if (GetParam().isLv2())
    {
        listed.sortNatural();
        wanted.sortNatural();
    }

    EXPECT_EQ (listed.joinIntoString (", "), wanted.joinIntoString (", "));
}

TEST_P (PluginInHost, EveryProgramSetsEveryParameter)
{
    const auto plugin = loadRunning();
    ASSERT_NE (plugin, nullptr);
    auto& instance = plugin->getInstance();

    // "Default" last, so that selecting it changes values as well.
    std::vector<const expected::Program*> order;

    for (const auto& program : expected::programs)
        order.push_back (&program);

    std::rotate (order.begin(), order.begin() + 1, order.end());

    for (const auto* program : order)
    {
        SCOPED_TRACE (program->name);
        const auto index = plugin->findProgram (program->name);
        ASSERT_GE (index, 0);

        EXPECT_TRUE (plugin->selectProgram (index)) << "the host heard of no program change";
        EXPECT_EQ (instance.getCurrentProgram(), index);

        const auto values = readValues (*plugin);
        ASSERT_EQ (values.size(), static_cast<size_t> (expected::numParameters));

        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR (values[i], expected::quantised (expected::parameters[i], program->values[i]), 1e-6)
                << expected::parameters[i].name;
    }
}

TEST_P (PluginInHost, NoiseBurstGivesAFiniteReverbThatDecays)
{
    const auto plugin = loadRunning();
    ASSERT_NE (plugin, nullptr);

    const auto window = static_cast<int> (sampleRate);
    const auto burst = static_cast<int> (0.1 * sampleRate);
    // The default Damper's tail lasts 5.66 s.
    auto audio = makeNoiseBurst (2, burst, burst + 7 * window);
    plugin->process (audio);

    ASSERT_TRUE (allFinite (audio));

    // One-second windows after the burst: the reverb is there, never grows and dies away.
    std::vector<float> levels;

    for (int start = burst; start + window <= audio.getNumSamples(); start += window)
        levels.push_back (rms (audio, 2, start, window));

    EXPECT_GT (levels.front(), 1e-3f);

    for (size_t i = 1; i < levels.size(); ++i)
        EXPECT_LE (levels[i], levels[i - 1] * 1.12f) << "window " << i; // 1 dB of slack

    EXPECT_LT (levels.back(), levels.front() * 1e-3f);
}

TEST_P (PluginInHost, HostBypassPassesTheInput)
{
    const auto plugin = loadRunning();
    ASSERT_NE (plugin, nullptr);

    const auto input = makeNoiseBurst (2, blockSize * 20, blockSize * 20);
    auto audio = input;
    plugin->process (audio, OVN::HostedPlugin::Bypass::yes);

    EXPECT_EQ (maxDifference (audio, input, 2), 0.0f);
}

TEST_P (PluginInHost, NonFiniteInputCountsAsSilence)
{
    // Noise with a NaN, a +inf and a -inf in it gives, in every output sample, what the same noise with zeros in
    // their places gives.
    const auto withBadSamples = loadRunning();
    const auto withZeros = loadRunning();
    ASSERT_NE (withBadSamples, nullptr);
    ASSERT_NE (withZeros, nullptr);

    const auto length = static_cast<int> (1.5 * sampleRate);
    auto zeroed = makeNoiseBurst (2, length, length);
    auto bad = zeroed;
    const struct { int channel; int sample; float value; } badSamples[] = {
        { 0, 1000, std::numeric_limits<float>::quiet_NaN() },
        { 1, 20000, std::numeric_limits<float>::infinity() },
        { 0, 20511, -std::numeric_limits<float>::infinity() },
    };

    for (const auto& b : badSamples)
    {
        zeroed.setSample (b.channel, b.sample, 0.0f);
        bad.setSample (b.channel, b.sample, b.value);
    }

    withBadSamples->process (bad);
    withZeros->process (zeroed);

    ASSERT_TRUE (allFinite (bad));
    EXPECT_GT (rms (zeroed, 2, 0, length), 1e-2f);
    EXPECT_EQ (maxDifference (bad, zeroed, 2), 0.0f);
}

TEST_P (PluginInHost, RestoredStateGivesTheSameValuesAndAudio)
{
    const auto original = loadRunning();
    ASSERT_NE (original, nullptr);

    const auto& stadium = expected::programs[9];
    const auto index = original->findProgram (stadium.name);
    ASSERT_GE (index, 0);
    ASSERT_TRUE (original->selectProgram (index));

    // And a value that no program has, set as host automation sets it.
    auto* plateSize = original->findParameter ("Plate Size");
    ASSERT_NE (plateSize, nullptr);
    plateSize->beginChangeGesture();
    plateSize->setValueNotifyingHost (0.42f);
    plateSize->endChangeGesture();
    original->processSilence (settleSamples);

    juce::MemoryBlock state;
    original->getInstance().getStateInformation (state);

    const auto restored = load();
    ASSERT_NE (restored, nullptr);
    restored->getInstance().setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    ASSERT_TRUE (restored->prepare (makeLayout (2, 2), sampleRate, blockSize));
    restored->processSilence (settleSamples);

    const auto originalValues = readValues (*original);
    const auto restoredValues = readValues (*restored);
    ASSERT_EQ (originalValues.size(), static_cast<size_t> (expected::numParameters));
    ASSERT_EQ (restoredValues.size(), originalValues.size());

    for (size_t i = 0; i < originalValues.size(); ++i)
    {
        const auto& parameter = expected::parameters[i];
        const auto want = std::string (parameter.name) == "Plate Size" ? 0.42f : stadium.values[i];
        EXPECT_NEAR (originalValues[i], expected::quantised (parameter, want), 1e-6) << parameter.name;
        EXPECT_NEAR (restoredValues[i], originalValues[i], 1e-6) << parameter.name;
    }

    const auto burst = static_cast<int> (0.1 * sampleRate);
    auto fromOriginal = makeNoiseBurst (2, burst, burst + static_cast<int> (1.5 * sampleRate));
    auto fromRestored = fromOriginal;
    original->process (fromOriginal);
    restored->process (fromRestored);

    EXPECT_GT (rms (fromOriginal, 2, burst, fromOriginal.getNumSamples() - burst), 1e-3f);
    EXPECT_LT (maxDifference (fromOriginal, fromRestored, 2), 1e-6f);
}

TEST_P (PluginInHost, TheFirstSoundAfterTheMuteHasTheDamperSetOrRestoredBeforePlayback)
{
    // Damper 0 (and Mix 100 %, so that the click itself stays out of the measurement) reach the instance before
    // its first block: set by parameter or restored, before or after the preparation. A click played right after
    // the start-up mute must ring as Damper 0 rings in an instance that has run with it for long.
    const auto click = static_cast<int> (0.7 * sampleRate);
    const auto length = static_cast<int> (3.0 * sampleRate);

    float damper0 = 0.0f;
    {
        const auto running = loadRunning();
        ASSERT_NE (running, nullptr);
        setNormalisedValue (*running, "Damper", 0.0f);
        setNormalisedValue (*running, "Mix", 1.0f);
        running->processSilence (settleSamples);

        auto audio = makeClick (0, length);
        running->process (audio);
        damper0 = static_cast<float> (reverbTimeAt1kHz (audio, 0));
    }

    // About 0.8 s; the default Damper rings for about 4 s.
    ASSERT_GT (damper0, 0.5f);
    ASSERT_LT (damper0, 1.2f);

    juce::MemoryBlock saved;
    {
        const auto source = loadRunning();
        ASSERT_NE (source, nullptr);
        setNormalisedValue (*source, "Damper", 0.0f);
        setNormalisedValue (*source, "Mix", 1.0f);
        source->processSilence (blockSize);
        source->getInstance().getStateInformation (saved);
    }

    enum class Route
    {
        parameter,
        state
    };

    struct Case
    {
        const char* name;
        Route route;
        bool beforePreparation;
    };

    for (const auto& c : { Case { "parameters, then preparation", Route::parameter, true },
                           Case { "preparation, then parameters", Route::parameter, false },
                           Case { "restore, then preparation", Route::state, true },
                           Case { "preparation, then restore", Route::state, false } })
    {
        SCOPED_TRACE (c.name);
        const auto plugin = load();
        ASSERT_NE (plugin, nullptr);

        const auto apply = [&] {
            if (c.route == Route::parameter)
            {
                setNormalisedValue (*plugin, "Damper", 0.0f);
                setNormalisedValue (*plugin, "Mix", 1.0f);
            }
            else
            {
                plugin->getInstance().setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
            }
        };

        if (c.beforePreparation)
            apply();

        ASSERT_TRUE (plugin->prepare (makeLayout (2, 2), sampleRate, blockSize));

        if (! c.beforePreparation)
            apply();

        auto audio = makeClick (click, click + length);
        plugin->process (audio);
        EXPECT_NEAR (reverbTimeAt1kHz (audio, click), damper0, 0.1 * damper0);
    }
}

// A burst on the left input alone, and a second of the reverb after it: with the default "Stereo" plate mode the
// right output stays silent, with "Mono" it carries the reverb too.
juce::AudioBuffer<float> renderLeftBurst (OVN::HostedPlugin& plugin)
{
    const auto burst = static_cast<int> (0.1 * sampleRate);
    auto audio = makeNoiseBurst (2, burst, burst + static_cast<int> (sampleRate));
    audio.clear (1, 0, audio.getNumSamples());
    plugin.process (audio);
    return audio;
}

// A host that applies a factory program to a new instance before it plays (a VST3 host choosing a program, an LV2
// host restoring a preset through lilv before running the instance) hears the program.
TEST_P (PluginInHost, ProgramChosenBeforeTheFirstBlockIsHeard)
{
    const auto* name = expected::programs[1].name; // "Old School Mono": Mono plate mode
    const auto reference = loadRunning();
    ASSERT_NE (reference, nullptr);
    ASSERT_TRUE (reference->selectProgram (reference->findProgram (name)));
    reference->processSilence (settleSamples);

    const auto early = load();
    ASSERT_NE (early, nullptr);
    early->getInstance().setCurrentProgram (early->findProgram (name));
    ASSERT_TRUE (early->prepare (makeLayout (2, 2), sampleRate, blockSize));
    early->processSilence (settleSamples);

    const auto fromReference = renderLeftBurst (*reference);
    const auto fromEarly = renderLeftBurst (*early);

    EXPECT_GT (fromReference.getRMSLevel (1, 0, fromReference.getNumSamples()), 1e-3f);
    EXPECT_LT (maxDifference (fromEarly, fromReference, 2), 1e-6f);
}

// Hosts send a session's last program after its state while they set the instance up; before the first block
// such selections leave the restored values as they are.
TEST_P (PluginInHost, RestoredStateOutlastsProgramsChosenBeforeTheFirstBlock)
{
    const auto source = loadRunning();
    ASSERT_NE (source, nullptr);
    ASSERT_TRUE (source->selectProgram (source->findProgram (expected::programs[2].name))); // "Classic Steel"
    source->processSilence (settleSamples);

    juce::MemoryBlock state;
    source->getInstance().getStateInformation (state);

    const auto restored = load();
    ASSERT_NE (restored, nullptr);
    auto& instance = restored->getInstance();
    instance.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    instance.setCurrentProgram (restored->findProgram (expected::programs[1].name)); // "Old School Mono"
    ASSERT_TRUE (restored->prepare (makeLayout (2, 2), sampleRate, blockSize));
    instance.setCurrentProgram (restored->findProgram (expected::programs[15].name)); // "Tasty Synth"
    restored->processSilence (settleSamples);

    EXPECT_EQ (readValues (*restored), readValues (*source));

    const auto fromSource = renderLeftBurst (*source);
    const auto fromRestored = renderLeftBurst (*restored);

    EXPECT_GT (fromSource.getRMSLevel (0, 0, fromSource.getNumSamples()), 1e-3f);
    EXPECT_LT (maxDifference (fromRestored, fromSource, 2), 1e-6f);
}

INSTANTIATE_TEST_SUITE_P (Formats,
                          PluginInHost,
                          testing::Values (vst3Bundle, lv2Bundle),
                          [] (const testing::TestParamInfo<PluginBundle>& bundle) { return bundle.param.formatName; });
} // namespace
