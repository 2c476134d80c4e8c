#include "KX260Dsp.h"
#include "KX260Processor.h"

// The entry point of JUCE's plug-in wrappers: once for every instance, and once for a probe where a wrapper
// describes the plug-in to its host. The engine is prepared later, by the host's first preparation.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* processor = new OVN::KX260Processor();
    processor->dsp = new OVN::KX260Dsp();
    processor->createParameters();

    // The value-tree state adds one "PARAM" child per registered parameter to the tree it is given.
    processor->valueTreeState.state = juce::ValueTree ("OK");
    processor->createPresets();
    return processor;
}
