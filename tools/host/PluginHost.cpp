#include "PluginHost.h"

// JUCE's LV2 host compiles lilv into juce_audio_processors; these are the same functions it calls.
#include <lilv/lilv.h>

namespace OVN
{
namespace
{
struct WorldDeleter
{
    void operator() (LilvWorld* world) const noexcept { lilv_world_free (world); }
};

struct NodeDeleter
{
    void operator() (LilvNode* node) const noexcept { lilv_node_free (node); }
};

struct NodesDeleter
{
    void operator() (LilvNodes* nodes) const noexcept { lilv_nodes_free (nodes); }
};

using World = std::unique_ptr<LilvWorld, WorldDeleter>;
using Node = std::unique_ptr<LilvNode, NodeDeleter>;
using Nodes = std::unique_ptr<LilvNodes, NodesDeleter>;

juce::String toString (const LilvNode* node)
{
    return node != nullptr ? juce::String::fromUTF8 (lilv_node_as_string (node)) : juce::String();
}

/** lilv names a bundle by the file URI of its folder, with the trailing separator. */
Node makeBundleUri (LilvWorld* world, const juce::File& bundle)
{
    const auto path = juce::File::addTrailingSeparator (bundle.getFullPathName());
    return Node (lilv_new_file_uri (world, nullptr, path.toRawUTF8()));
}

const LilvPlugin* findFirstPlugin (const LilvWorld* world)
{
    const auto* plugins = lilv_world_get_all_plugins (world);
    return lilv_plugins_size (plugins) > 0 ? lilv_plugins_get (plugins, lilv_plugins_begin (plugins)) : nullptr;
}

/** The text of doap:revision of the plug-in's doap:release, empty when it has none. */
juce::String findRevision (LilvWorld* world, const LilvPlugin* plugin)
{
    const Node releasePredicate (lilv_new_uri (world, "http://usefulinc.com/ns/doap#release"));
    const Node revisionPredicate (lilv_new_uri (world, "http://usefulinc.com/ns/doap#revision"));
    const Nodes releases (lilv_plugin_get_value (plugin, releasePredicate.get()));

    if (releases == nullptr || lilv_nodes_size (releases.get()) == 0)
        return {};

    const Node revision (lilv_world_get (world, lilv_nodes_get_first (releases.get()), revisionPredicate.get(), nullptr));
    return toString (revision.get());
}

/** The bundle from which an LV2 host that searches `searchPath` first, then loads `bundle`, takes the plug-in `uri`:
    lilv keeps the first bundle it meets for a URI and ignores later ones of the same version. */
juce::String findBundleAHostWouldLoad (const juce::FileSearchPath& searchPath,
                                       const juce::File& bundle,
                                       bool bundleIsOnSearchPath,
                                       const LilvNode* uri)
{
    const World world (lilv_world_new());
    const auto joined = searchPath.toStringWithSeparator (":");
    const Node path (lilv_new_string (world.get(), joined.toRawUTF8()));
    lilv_world_set_option (world.get(), LILV_OPTION_LV2_PATH, path.get());
    lilv_world_load_all (world.get());

    if (! bundleIsOnSearchPath)
        lilv_world_load_bundle (world.get(), makeBundleUri (world.get(), bundle).get());

    const auto* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world.get()), uri);
    return plugin != nullptr ? toString (lilv_plugin_get_bundle_uri (plugin)) : juce::String();
}
} // namespace

PluginHost::PluginHost()
{
    vst3 = new juce::VST3PluginFormat();
    formats.addFormat (vst3);

    lv2 = new juce::LV2PluginFormat();
    formats.addFormat (lv2);
}

juce::Result PluginHost::describe (const juce::File& bundle, juce::PluginDescription& description)
{
    if (! bundle.isDirectory())
        return juce::Result::fail ("No plug-in bundle at " + bundle.getFullPathName());

    if (bundle.hasFileExtension (".vst3"))
        return describeVst3 (bundle, description);

    if (bundle.hasFileExtension (".lv2"))
        return describeLv2 (bundle, description);

    return juce::Result::fail ("Not a .vst3 or .lv2 bundle: " + bundle.getFullPathName());
}

juce::Result PluginHost::describeVst3 (const juce::File& bundle, juce::PluginDescription& description)
{
    juce::OwnedArray<juce::PluginDescription> found;
    vst3->findAllTypesForFile (found, bundle.getFullPathName());

    if (found.isEmpty())
        return juce::Result::fail ("No VST3 plug-in in " + bundle.getFullPathName());

    description = *found.getFirst();
    return juce::Result::ok();
}

juce::Result PluginHost::describeLv2 (const juce::File& bundle, juce::PluginDescription& description)
{
    // A world of this bundle alone says which plug-in it declares.
    const World world (lilv_world_new());
    const auto bundleUri = makeBundleUri (world.get(), bundle);
    lilv_world_load_bundle (world.get(), bundleUri.get());
    const auto* plugin = findFirstPlugin (world.get());

    if (plugin == nullptr)
        return juce::Result::fail ("No LV2 plug-in in " + bundle.getFullPathName());

    const auto* uri = lilv_plugin_get_uri (plugin);
    const auto uriText = toString (uri);

    // JUCE's LV2 format has loaded its default search path on construction; it sees this bundle only when the
    // bundle lies there or its folder is searched now.
    const auto searchPath = lv2->getDefaultLocationsToSearch();
    const auto bundleIsOnSearchPath = searchPath.isFileInPath (bundle, false);
    const auto chosen = findBundleAHostWouldLoad (searchPath, bundle, bundleIsOnSearchPath, uri);

    if (chosen.isNotEmpty() && chosen != toString (bundleUri.get()))
    {
        auto* chosenPath = lilv_file_uri_parse (chosen.toRawUTF8(), nullptr);
        const auto chosenFolder = juce::String::fromUTF8 (chosenPath);
        lilv_free (chosenPath);
        return juce::Result::fail ("<" + uriText + "> is also installed in " + chosenFolder
                                   + ", which an LV2 host loads instead of " + bundle.getFullPathName());
    }

    // Loading a folder again makes lilv reload, and warn about, every plug-in in it.
    const auto folder = bundle.getParentDirectory().getFullPathName();

    if (! bundleIsOnSearchPath && ! loadedLv2Folders.contains (folder))
    {
        lv2->searchPathsForPlugins (juce::FileSearchPath (folder), false, false);
        loadedLv2Folders.add (folder);
    }

    juce::OwnedArray<juce::PluginDescription> found;
    lv2->findAllTypesForFile (found, uriText);

    if (found.isEmpty())
        return juce::Result::fail ("JUCE's LV2 host does not find <" + uriText + "> in " + bundle.getFullPathName());

    description = *found.getFirst();
    description.version = findRevision (world.get(), plugin);
    return juce::Result::ok();
}

std::unique_ptr<juce::AudioPluginInstance> PluginHost::createInstance (const juce::PluginDescription& description,
                                                                       double sampleRate,
                                                                       int blockSize,
                                                                       juce::String& error) const
{
    return formats.createPluginInstance (description, sampleRate, blockSize, error);
}

} // namespace OVN
