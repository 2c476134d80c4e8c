/*
 * Stands in for a real engine: calls are noted in a DspLog and the audio is left untouched, so
 * tests can see what the processor sent and in which order. The log belongs to the test; its
 * settings flow the other way, into what the engine reports.
 */
#include "RecordingDsp.h"

namespace kx260::test
{

DspLog::DspLog()
{
    // Recording beyond these sizes would allocate. At 13 parameters a block, 4096 entries last 315
    // blocks; clear() keeps the capacity.
    prepares.reserve (256);
    parameters.reserve (4096);
    processes.reserve (4096);
}

void DspLog::clear()
{
    prepares.clear();
    parameters.clear();
    processes.clear();
    outputParameterCalls = 0;
}

RecordingDsp::RecordingDsp (DspLog& logToUse) : log (logToUse) {}

RecordingDsp::~RecordingDsp() { ++log.destructions; }

void RecordingDsp::prepare (double sampleRate, int maximumBlockSize, int numInputChannels, int numOutputChannels)
{
    log.prepares.push_back ({ sampleRate, maximumBlockSize, numInputChannels, numOutputChannels });
    // Read only here, so a test must set latencyToReport before it prepares the processor.
    latencySamples = log.latencyToReport;
}

void RecordingDsp::setParameter (int index, float value) { log.parameters.push_back ({ index, value }); }

void RecordingDsp::process (int numSamples, float* const* inputs, float* const* outputs)
{
    // Keeps the addresses for comparison, not the samples.
    log.processes.push_back ({ DspLog::Call::processFloat, numSamples, inputs, outputs });
}

void RecordingDsp::process (int numSamples, double* const* inputs, double* const* outputs)
{
    log.processes.push_back ({ DspLog::Call::processDouble, numSamples, inputs, outputs });
}

void RecordingDsp::processBypassed (int numSamples, float* const* inputs, float* const* outputs)
{
    log.processes.push_back ({ DspLog::Call::bypassedFloat, numSamples, inputs, outputs });
}

void RecordingDsp::processBypassed (int numSamples, double* const* inputs, double* const* outputs)
{
    log.processes.push_back ({ DspLog::Call::bypassedDouble, numSamples, inputs, outputs });
}

double RecordingDsp::getMeterValue (int) { return 0.0; }

double RecordingDsp::getOutputParameterValue (int)
{
    ++log.outputParameterCalls;
    return log.outputParameterValue;
}

} // namespace kx260::test
