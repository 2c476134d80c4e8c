/*
 * Checks the text that makePluginInfoText builds about a processor, its format, the system, the
 * host and the last preparation. The tests split the text into lines and compare them by position:
 * index 2 holds the format, and 8 to 10 the preparation. The format follows the wrapper type in
 * force when the processor is created, so a ScopedWrapperType has to exist before that.
 */
#include "EditorTestSupport.h"

#include "PluginInfo.h"

namespace OVN::test
{
namespace
{
// Two breaks in a row give an empty string, so blank lines keep their place and the fixed line
// indices hold.
juce::StringArray linesOf (const juce::String& text)
{
    juce::StringArray lines;
    lines.addTokens (text, "\n", {});
    return lines;
}

/** Creates processors as the given plug-in wrapper does. */
class ScopedWrapperType
{
public:
    explicit ScopedWrapperType (juce::AudioProcessor::WrapperType type)
        : previous (juce::PluginHostType::jucePlugInClientCurrentWrapperType)
    {
        // JUCE keeps the type in two places: this one describes the running client, while the next
        // call sets what a new processor takes over in its constructor.
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = type;
        juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    }

    ~ScopedWrapperType()
    {
        // The type for new processors goes back to undefined, while the client type returns to the
        // value saved on entry.
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous;
    }

private:
    juce::AudioProcessor::WrapperType previous;
};
} // namespace

TEST (PluginInfoText, NamesProductFormatSystemHostAndPreparation)
{
    const ScopedWrapperType vst3 (juce::AudioProcessor::wrapperType_VST3);
    auto processor = createProcessor();
    prepareAndProcessBlock (*processor, 44100.0, 512);

    const auto text = makePluginInfoText (*processor);
    // The system and host lines depend on the machine running the test, so the expected texts ask
    // JUCE for the same details.
    const auto expectedSystem = "OS: " + juce::SystemStats::getOperatingSystemName() + " ("
                                + juce::SystemStats::getCpuModel() + " " + juce::SystemStats::getCpuVendor() + ")";

    EXPECT_EQ (linesOf (text),
               juce::StringArray ("Plugin: KX-260",
                                  "Version: 3.0.0 BUILD 332",
                                  "Format: VST3",
                                  "",
                                  expectedSystem,
                                  "",
                                  juce::String ("Host: ") + juce::PluginHostType().getHostDescription(),
                                  "",
                                  "Channel Config: 2-2",
                                  "Blocksize: 512 Samples",
                                  "Samplerate: 44100 Hz"));
    EXPECT_TRUE (text.endsWith (" Hz"));
}

TEST (PluginInfoText, GivesTheFormatOfTheWrapperThatCreatedTheProcessor)
{
    const std::pair<juce::AudioProcessor::WrapperType, const char*> formats[] = {
        { juce::AudioProcessor::wrapperType_VST3, "Format: VST3" },
        { juce::AudioProcessor::wrapperType_LV2, "Format: LV2" },
        { juce::AudioProcessor::wrapperType_Standalone, "Format: Standalone" },
        { juce::AudioProcessor::wrapperType_AAX, "Format: AAX" },
    };

    for (const auto& [type, line] : formats)
    {
        const ScopedWrapperType wrapper (type);
        // The processor is created while the wrapper type is set and lives until the end of this
        // statement. Index 2 follows the plugin and version lines.
        EXPECT_EQ (linesOf (makePluginInfoText (*createProcessor()))[2], juce::String (line));
    }
}

TEST (PluginInfoText, ShowsTheLastPreparation)
{
    auto processor = createProcessor();
    // Captures the processor by reference, so each call describes its latest preparation.
    auto lastLines = [&processor]
    {
        const auto lines = linesOf (makePluginInfoText (*processor));
        // Takes indices 8, 9 and 10 of the eleven lines. A text with fewer lines would be read
        // past its end.
        return juce::StringArray (lines.begin() + 8, 3);
    };

    EXPECT_EQ (lastLines(), juce::StringArray ({ "Channel Config: 0-0", "Blocksize: 0 Samples", "Samplerate: 0 Hz" }))
        << "before the first preparation";

    // The fraction is cut off, not rounded: 88200.9 gives 88200, where rounding would give 88201.
    processor->prepareToPlay (88200.9, 64);
    EXPECT_EQ (lastLines(), juce::StringArray ({ "Channel Config: 2-2", "Blocksize: 64 Samples", "Samplerate: 88200 Hz" }));

    juce::AudioProcessor::BusesLayout monoToStereo;
    monoToStereo.inputBuses.add (juce::AudioChannelSet::mono());
    monoToStereo.outputBuses.add (juce::AudioChannelSet::stereo());
    // The layout must be accepted before preparing; the inputs and outputs then differ, which
    // shows their order in "1-2".
    ASSERT_TRUE (processor->setBusesLayout (monoToStereo));
    processor->prepareToPlay (48000.0, 256);
    EXPECT_EQ (lastLines(), juce::StringArray ({ "Channel Config: 1-2", "Blocksize: 256 Samples", "Samplerate: 48000 Hz" }));
}

} // namespace OVN::test
