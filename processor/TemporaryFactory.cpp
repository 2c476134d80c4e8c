// TEMPORARY: builds the product processor around an engine that leaves the audio as it is, so that the plug-in
// targets build and load until the product engine and the real factory function land. Delete this file, and its
// line in CMakeLists.txt, then.
#include "KX260Processor.h"

#include "BaseDsp.h"

namespace
{
class TemporaryPassThroughDsp final : public OVN::BaseDsp
{
public:
    void prepare (double, int, int, int) override {}
    void setParameter (int, float) override {}
    void process (int, float* const*, float* const*) override {}
    void process (int, double* const*, double* const*) override {}
    void processBypassed (int, float* const*, float* const*) override {}
    void processBypassed (int, double* const*, double* const*) override {}
    double getMeterValue (int) override { return 0.0; }
    double getOutputParameterValue (int) override { return 0.0; }
};
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* processor = new OVN::KX260Processor();
    processor->dsp = new TemporaryPassThroughDsp();
    processor->createParameters();
    processor->valueTreeState.state = juce::ValueTree ("OK");
    processor->createPresets();
    return processor;
}
