#pragma once

namespace OVN
{

/** The abstract engine that the processor drives and the editor polls.

    Threads:
    - prepare: a host thread, or the audio thread when the host prepares again for a longer block; never while
      process or setParameter runs. Called before the first setParameter or process, and again whenever the
      sample rate, the maximum block size or a channel count may have changed.
    - setParameter (between blocks), process, processBypassed and getOutputParameterValue (once per block, after
      the parameter push): the thread that processes, the host's audio thread.
    - getMeterValue: the message thread, at any time after construction, while the audio thread processes; every
      value it reads is held atomically by the engine.
    The interface takes no lock and needs none.

    The processor passes the same channel array as input and output: an engine works in place. */
class BaseDsp
{
public:
    virtual ~BaseDsp() = default;

    virtual void prepare (double sampleRate, int maximumBlockSize, int numInputChannels, int numOutputChannels) = 0;

    /** Not called by the processor; engines may leave it empty. */
    virtual void reset() {}

    /** index is a ParameterIndex, value its plain form: each value that changed, and all of them after a
        preparation that changed the settings. */
    virtual void setParameter (int index, float value) = 0;

    /** numSamples is at most the maximum block size of the last prepare. */
    virtual void process (int numSamples, float* const* inputs, float* const* outputs) = 0;
    virtual void process (int numSamples, double* const* inputs, double* const* outputs) = 0;

    /** Called only for an engine whose latencySamples is not 0; otherwise the processor bypasses by itself. */
    virtual void processBypassed (int numSamples, float* const* inputs, float* const* outputs) = 0;
    virtual void processBypassed (int numSamples, double* const* inputs, double* const* outputs) = 0;

    /** Message thread. */
    virtual double getMeterValue (int meterIndex) = 0;

    virtual double getOutputParameterValue (int outputParameterIndex) = 0;

    /** Latency in samples; read by the processor after every prepare. */
    int latencySamples = 0;
};

} // namespace OVN
