#include "ExpectedPlugin.h"
#include "PluginBundles.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
/** lv2info's report on the plug-in's URI, with only the built bundle on the LV2 path. lv2info reads the bundle's
    Turtle files with lilv, the library that LV2 hosts use. */
class Lv2Metadata : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const auto folder = lv2Bundle.getFile().getParentDirectory().getFullPathName();
        ASSERT_EQ (setenv ("LV2_PATH", folder.toRawUTF8(), 1), 0);

        const juce::StringArray command { KX260_LV2INFO, KX260_LV2_URI };
        juce::ChildProcess output, diagnostics;
        ASSERT_TRUE (output.start (command, juce::ChildProcess::wantStdOut));
        ASSERT_TRUE (diagnostics.start (command, juce::ChildProcess::wantStdErr));
        report = output.readAllProcessOutput();
        exitCode = output.getExitCode();
        errors = diagnostics.readAllProcessOutput();

        // The plug-in's part, then one part per port, each opened by a line "Port <index>:".
        for (const auto& line : juce::StringArray::fromLines (report))
        {
            const auto trimmed = line.trim();

            if (trimmed.startsWith ("Port "))
                ports.add ({});
            else if (trimmed.isNotEmpty())
                (ports.isEmpty() ? plugin : ports.getReference (ports.size() - 1)).add (trimmed);
        }
    }

    /** The value of the line "key: value" of a part. */
    static juce::String valueOf (const juce::StringArray& part, const juce::String& key)
    {
        for (const auto& line : part)
            if (line.startsWith (key + ":"))
                return line.fromFirstOccurrenceOf (":", false, false).trim();

        return {};
    }

    static inline juce::String report, errors;
    static inline juce::uint32 exitCode = 0;
    static inline juce::StringArray plugin;
    static inline juce::Array<juce::StringArray> ports;
};

TEST_F (Lv2Metadata, TurtleFilesParseWithoutComplaint)
{
    EXPECT_EQ (exitCode, 0u) << report;
    EXPECT_TRUE (errors.isEmpty()) << errors;
    EXPECT_EQ (plugin[0], KX260_LV2_URI) << report;
}

TEST_F (Lv2Metadata, NamesThePluginAndItsMaker)
{
    EXPECT_EQ (valueOf (plugin, "Name"), expected::name);
    EXPECT_EQ (valueOf (plugin, "Author"), expected::manufacturer);
    EXPECT_EQ (valueOf (plugin, "Has latency"), "yes, reported by port 6");
}

TEST_F (Lv2Metadata, NamesItsPorts)
{
    juce::StringArray names;

    for (const auto& port : ports)
        names.add (valueOf (port, "Name"));

    EXPECT_EQ (names.joinIntoString (", "),
               "Audio In 1, Audio In 2, Audio Out 1, Audio Out 2, In, Out, Latency, Free Wheeling, Enabled");
}

TEST_F (Lv2Metadata, ListsTheFactoryProgramsAsPresets)
{
    // The preset labels follow the line "Presets:", one a line, to the end of the plug-in's part.
    const auto first = plugin.indexOf ("Presets:") + 1;
    ASSERT_GT (first, 0) << report;

    juce::StringArray listed, wanted;

    for (int i = first; i < plugin.size(); ++i)
        listed.add (plugin[i]);

    for (const auto& program : expected::programs)
        wanted.add (program.name);

    listed.sortNatural();
    wanted.sortNatural();
    EXPECT_EQ (listed.joinIntoString (", "), wanted.joinIntoString (", "));
}
} // namespace
