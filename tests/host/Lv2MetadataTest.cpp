#include "ExpectedPlugin.h"
#include "PluginBundles.h"

#include <gtest/gtest.h>
#include <lilv/lilv.h>

#include <cstdlib>
#include <map>
#include <memory>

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
    EXPECT_EQ (valueOf (plugin, "Author Email"), juce::String ("mailto:") + KX260_EMAIL);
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

using World = std::unique_ptr<LilvWorld, decltype (&lilv_world_free)>;
using Node = std::unique_ptr<LilvNode, decltype (&lilv_node_free)>;
using Nodes = std::unique_ptr<LilvNodes, decltype (&lilv_nodes_free)>;

/** What lilv, the library of LV2 hosts, reads from the bundle about one parameter: its range and default and its
    scale points, label by value. */
struct Lv2Parameter
{
    float minimum = -1, maximum = -1, defaultValue = -1;
    std::map<float, juce::String> scalePoints;
    juce::String type; // the name after atom#
    juce::StringArray portProperties; // the names after lv2core#
    float rangeSteps = -1;
};

/** The plug-in's writable parameters by label. */
std::map<juce::String, Lv2Parameter> readLv2Parameters()
{
    const World world (lilv_world_new(), lilv_world_free);
    const auto uri = [&world] (const char* text) { return Node (lilv_new_uri (world.get(), text), lilv_node_free); };

    const auto bundlePath = juce::File::addTrailingSeparator (lv2Bundle.getFile().getFullPathName());
    lilv_world_load_bundle (world.get(), Node (lilv_new_file_uri (world.get(), nullptr, bundlePath.toRawUTF8()),
                                               lilv_node_free).get());

    const auto label = uri ("http://www.w3.org/2000/01/rdf-schema#label");
    const auto value = uri ("http://www.w3.org/1999/02/22-rdf-syntax-ns#value");
    const auto minimum = uri ("http://lv2plug.in/ns/lv2core#minimum");
    const auto maximum = uri ("http://lv2plug.in/ns/lv2core#maximum");
    const auto defaultValue = uri ("http://lv2plug.in/ns/lv2core#default");
    const auto scalePoint = uri ("http://lv2plug.in/ns/lv2core#scalePoint");
    const auto range = uri ("http://www.w3.org/2000/01/rdf-schema#range");
    const auto portProperty = uri ("http://lv2plug.in/ns/lv2core#portProperty");
    const auto rangeSteps = uri ("http://lv2plug.in/ns/ext/port-props#rangeSteps");

    const auto get = [&world] (const LilvNode* subject, const Node& predicate) {
        return Node (lilv_world_get (world.get(), subject, predicate.get(), nullptr), lilv_node_free);
    };
    const auto getFloat = [&get] (const LilvNode* subject, const Node& predicate) {
        const auto node = get (subject, predicate);
        return node != nullptr ? lilv_node_as_float (node.get()) : -1.0f;
    };
    const auto getString = [&get] (const LilvNode* subject, const Node& predicate) {
        const auto node = get (subject, predicate);
        return node != nullptr ? juce::String::fromUTF8 (lilv_node_as_string (node.get())) : juce::String();
    };
    const auto find = [&world] (const LilvNode* subject, const Node& predicate) {
        return Nodes (lilv_world_find_nodes (world.get(), subject, predicate.get(), nullptr), lilv_nodes_free);
    };

    // Asking the plug-in for a value makes lilv load its data, dsp.ttl.
    std::map<juce::String, Lv2Parameter> parameters;
    const auto* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world.get()), uri (KX260_LV2_URI).get());

    if (plugin == nullptr)
        return parameters;

    const auto writable = uri ("http://lv2plug.in/ns/ext/patch#writable");
    const Nodes properties (lilv_plugin_get_value (plugin, writable.get()), lilv_nodes_free);

    LILV_FOREACH (nodes, i, properties.get())
    {
        const auto* property = lilv_nodes_get (properties.get(), i);
        auto& parameter = parameters[getString (property, label)];
        parameter.minimum = getFloat (property, minimum);
        parameter.maximum = getFloat (property, maximum);
        parameter.defaultValue = getFloat (property, defaultValue);
        parameter.type = getString (property, range).fromFirstOccurrenceOf ("atom#", false, false);
        parameter.rangeSteps = getFloat (property, rangeSteps);
        const auto properties = find (property, portProperty);

        LILV_FOREACH (nodes, j, properties.get())
            parameter.portProperties.add (juce::String::fromUTF8 (lilv_node_as_uri (lilv_nodes_get (properties.get(), j)))
                                              .fromFirstOccurrenceOf ("lv2core#", false, false));

        const auto points = find (property, scalePoint);

        LILV_FOREACH (nodes, j, points.get())
        {
            const auto* point = lilv_nodes_get (points.get(), j);
            parameter.scalePoints[getFloat (point, value)] = getString (point, label);
        }
    }

    return parameters;
}

// LV2 declares a parameter in its plain units, and a host maps scale points, like values, through the range: a
// choice's labels must sit at its indices. Damper, an integer parameter, has a range and no labels.
TEST (Lv2Parameters, RangesDefaultsAndScalePointsAreInPlainUnits)
{
    const std::map<juce::String, juce::StringArray> choices {
        { "Power", { "Off", "On" } },
        { "Plate Mode", { "Mono", "Mono2Stereo", "Stereo" } },
        { "Material", { "Steel", "Aluminum", "Bronze", "Silver", "Gold", "Titanium" } },
    };

    const auto parameters = readLv2Parameters();
    EXPECT_EQ (parameters.size(), static_cast<size_t> (expected::numParameters));

    for (const auto& want : expected::parameters)
    {
        SCOPED_TRACE (want.name);
        const auto found = parameters.find (want.name);
        ASSERT_NE (found, parameters.end());
        const auto& parameter = found->second;
        const auto maximum = want.numSteps > 0 ? static_cast<float> (want.numSteps - 1) : 1.0f;

        EXPECT_EQ (parameter.minimum, 0.0f);
        EXPECT_EQ (parameter.maximum, maximum);
        EXPECT_FLOAT_EQ (parameter.defaultValue, want.defaultValue * maximum);

        std::map<float, juce::String> scalePoints;

        if (const auto labels = choices.find (want.name); labels != choices.end())
            for (int k = 0; k < labels->second.size(); ++k)
                scalePoints[static_cast<float> (k)] = labels->second[k];

        EXPECT_EQ (parameter.scalePoints, scalePoints);
    }
}

// Hosts offer what a parameter declares: a menu of a choice's labels, and whole numbers only for Damper, whose
// ten steps a step-wise control (arrow keys, mouse wheel) walks one at a time. Hosts that read no port properties
// of a parameter take its integer nature from its type.
TEST (Lv2Parameters, ChoicesAreEnumerationsAndDamperAnIntegerWithTenSteps)
{
    const auto parameters = readLv2Parameters();

    for (const auto& want : expected::parameters)
    {
        SCOPED_TRACE (want.name);
        const auto found = parameters.find (want.name);
        ASSERT_NE (found, parameters.end());
        const auto& parameter = found->second;
        const auto& properties = parameter.portProperties;

        const auto isDamper = want.name == std::string ("Damper");
        const juce::String wanted = isDamper ? "integer" : want.numSteps > 0 ? "enumeration" : "";
        EXPECT_EQ (properties.joinIntoString (", "), wanted);
        EXPECT_EQ (parameter.rangeSteps, isDamper ? 10.0f : -1.0f);
        EXPECT_EQ (parameter.type, isDamper ? "Int" : "Float");
    }
}
} // namespace
