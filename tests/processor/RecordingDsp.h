#pragma once

#include "BaseDsp.h"

#include <vector>

namespace kx260::test
{

/** Every call that a RecordingDsp received, kept after the engine is deleted. The lists have room reserved, so
    that recording allocates nothing in tests that count allocations. */
struct DspLog
{
    struct Prepare
    {
        double sampleRate;
        int maximumBlockSize;
        int numInputs;
        int numOutputs;
    };

    struct Parameter
    {
        int index;
        float value;

        bool operator== (const Parameter& other) const { return index == other.index && value == other.value; }
    };

    enum class Call
    {
        processFloat,
        processDouble,
        bypassedFloat,
        bypassedDouble
    };

    struct Process
    {
        Call call;
        int numSamples;
        const void* inputs;
        const void* outputs;
    };

    DspLog();

    /** Forgets the calls; keeps the settings. */
    void clear();

    std::vector<Prepare> prepares;
    std::vector<Parameter> parameters;
    std::vector<Process> processes;
    int outputParameterCalls = 0;
    int destructions = 0;

    /** Settings: the latency the engine reports after prepare, and its output parameter value. */
    int latencyToReport = 0;
    double outputParameterValue = 0.0;
};

/** An engine that does nothing to the audio and records every call in a log that outlives it. */
class RecordingDsp final : public OVN::BaseDsp
{
public:
    explicit RecordingDsp (DspLog& logToUse);
    ~RecordingDsp() override;

    void prepare (double sampleRate, int maximumBlockSize, int numInputChannels, int numOutputChannels) override;
    void setParameter (int index, float value) override;
    void process (int numSamples, float* const* inputs, float* const* outputs) override;
    void process (int numSamples, double* const* inputs, double* const* outputs) override;
    void processBypassed (int numSamples, float* const* inputs, float* const* outputs) override;
    void processBypassed (int numSamples, double* const* inputs, double* const* outputs) override;
    double getMeterValue (int meterIndex) override;
    double getOutputParameterValue (int outputParameterIndex) override;

private:
    DspLog& log;
};

} // namespace kx260::test
