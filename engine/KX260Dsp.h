#pragma once

#include "BaseDsp.h"
#include "BiquadCoefficients.h"
#include "BiquadState.h"
#include "DelayLine.h"
#include "ImpulseResponseResampler.h"
#include "ImpulseResponseSets.h"
#include "PlateRouting.h"
#include "ResponseSetChoice.h"
#include "convolver/TwoStageFFTConvolver.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace OVN
{

/** The product engine: a convolution plate reverb.

    Each input bus passes a bass cut and feeds a ring of ten convolver slots, each slot two chains of an early
    response (100 ms, chosen by Material and Plate Size) convolved in series with a tail (chosen by Damper). A
    change of Material, Plate Size, Damper or Plate Mode waits until the control has rested for about a second, is
    loaded into the next slot in place, over the blocks that follow, and cross-faded in while the old slot rings
    out. Before the first block, when nothing has been heard, a selection replaces the current slot's responses
    instead, and the first block begins their load. Each wet channel then passes three fixed voicing filters, the
    pre-delay and a three-band equaliser; each output mixes dry and wet, applies the output gain and the mode mute
    and cross-fades with the untouched input by Power. Zero latency.

    Rates from 8 kHz to 384 kHz are rendered from the 44.1 kHz or the 48 kHz set of the library, converted when the
    rate is neither; outside that range the engine passes its input through. Blocks of any size from 1 sample are
    rendered; blocks above 65536 samples in parts of at most that size.

    Bad input never breaks the reverb: a non-finite input sample counts as 0, in the dry path as in the wet one; the
    wet buses are limited far above any audio level, so that no finite input can overflow the convolvers, and every
    output sample is finite. Should a recursive state turn non-finite anyway, it is cleared at the end of the block.
    A preparation that cannot get its memory throws nothing: the engine releases what it had built and passes its
    input through until a later preparation succeeds.

    Threads:
    - constructor, destructor, prepare: not while processing (prepare may run on the audio thread between blocks;
      it allocates and may take long when the settings changed).
    - setParameter, process, processBypassed, getOutputParameterValue: the audio thread. After prepare none of them
      allocates, frees or takes a lock, a response selection and the load of a slot included.
    - getMeterValue: any thread, the message thread included, at any time after construction; it reads two atomics. */
class KX260Dsp final : public BaseDsp
{
public:
    /** The library must outlive the engine; by default the sets compiled into the module. Its responses are read,
        never written; at 44.1 and 48 kHz the engine convolves straight from them. */
    explicit KX260Dsp (const ImpulseResponseLibrary& library = embeddedImpulseResponses());
    ~KX260Dsp() override;

    KX260Dsp (const KX260Dsp&) = delete;
    KX260Dsp& operator= (const KX260Dsp&) = delete;

    /** Rebuilds everything when firstRun is set, the last rebuild failed or any argument changed (the rate compared
        exactly); then, always, smoothed values jump to their targets, delay lines and filter states are cleared and
        the meter is 0. Throws nothing: when the rebuild cannot get its memory, the engine passes its input through. */
    void prepare (double sampleRate, int maximumBlockSize, int numInputChannels, int numOutputChannels) override;

    /** index: a ParameterIndex; value in its plain form. Other indices and non-finite values are ignored; values
        outside a parameter's range count as its nearest end. Ignored before the first prepare. */
    void setParameter (int index, float value) override;

    /** In place (inputs may equal outputs). Writes the first min(outputs, 2) output channels; further ones keep what
        they held. The first call while prepared to render, of any length, ends the time before the first block;
        apart from that a block of 0 samples changes nothing. */
    void process (int numSamples, float* const* inputs, float* const* outputs) override;
    void process (int numSamples, double* const* inputs, double* const* outputs) override;

    /** The latency is 0, so the processor bypasses by itself: these do nothing. */
    void processBypassed (int numSamples, float* const* inputs, float* const* outputs) override;
    void processBypassed (int numSamples, double* const* inputs, double* const* outputs) override;

    /** Index 0: the filtered output level (+14.5 dB over the peak), 0 while Power is off, limited to 0 ... 1 and
        rounded to single precision. Any other index: 0. */
    double getMeterValue (int meterIndex) override;

    /** The engine has no output parameters: 0. */
    double getOutputParameterValue (int outputParameterIndex) override;

    static constexpr int numSlots = 10;
    static constexpr int numConvolvers = 2 * numSlots;
    /** Buses, wet channels and written outputs: no routing uses more. */
    static constexpr int numChannels = 2;
    static constexpr int maximumRenderBlockSize = 65536;

private:
    friend struct KX260DspInspector; // read access for the engine's tests

    enum SmoothedValue
    {
        powerGain,
        inputGain,
        outputGain,
        modeMute,
        preDelaySamples,
        mixAmount,
        eq1Coefficients,                   // b0, b1, a1, b2, a2 of each band
        eq2Coefficients = eq1Coefficients + 5,
        eq3Coefficients = eq2Coefficients + 5,
        numSmoothedValues = eq3Coefficients + 5
    };

    enum class ResponseKind
    {
        tail,
        early
    };

    // Preparation
    void setUp (double newSampleRate, int newMaximumBlockSize, int newNumInputChannels, int newNumOutputChannels);
    void releaseRenderingState() noexcept;
    const ImpulseResponseSet& sourceSet() const noexcept; // the library's set that serves the prepared rate
    void loadResponses();
    void resampleImpulseResponse (int downFactor, int upFactor, int index, ResponseKind kind);
    void setDefaultParameterState();
    void resetRunningState();

    // Response selection and the slot ring
    void selectImpulseResponses();
    double fillSlot (int slot); // the selected responses into a slot's early responses; returns the early length
    void beginSlotLoad (int slot);
    void continueSlotLoad();
    void finishSlotLoad();
    std::array<fftconvolver::TwoStageFFTConvolver*, 4> slotConvolvers (int slot) noexcept;
    void runDeferralStep (int numSamples);
    void runRetiredSlots (int numSamples, int wetChannels);
    void runCurrentSlot (int numSamples, int wetChannels);
    /** Runs count (1 or 2) chains, chains[i] on inputs[i]: the early convolvers, then the tail convolvers. */
    void runChains (const int* chains, const float* const* inputs, int count, int numSamples);
    void sumSlotOutputs (int numSamples, int channel, double* wet);
    int currentSlot() const noexcept { return currentPair[0] / 2; }

    template <typename Sample>
    void processInPlace (int numSamples, const Sample* const* inputs, Sample* const* outputs);
    template <typename Sample>
    void renderBlock (int numSamples, const Sample* const* inputs, Sample* const* outputs);
    void clearNonFiniteStates() noexcept;
    template <typename Sample>
    void passThrough (int numSamples, const Sample* const* inputs, Sample* const* outputs) const;

    BiquadCoefficients smoothedEq (int band) const noexcept;
    void setSmoothedEqTarget (int band, const BiquadCoefficients& c) noexcept;

    const ImpulseResponseLibrary& library;

    // Settings of the last preparation, as passed, and what they give.
    int maxBlockSize = 0;
    double sampleRate = 0.0;
    int numInputChannels = 0;
    int numOutputChannels = 0;
    bool rendering = false; // prepared at a supported rate, with everything that rendering needs built
    bool setUpComplete = false; // the last setUp returned; false after one that ran out of memory
    int renderBlockSize = 0;
    int inputChannelsRead = 0;
    int outputChannelsWritten = 0;
    bool monoToStereo = false;
    int slotResponseLength = 0; // N = 0.1 fs truncated
    double smoothingCoefficient = 0.0;

    std::array<double, numSmoothedValues> smoothedCurrent {};
    std::array<double, numSmoothedValues> smoothedTarget {};

    std::unique_ptr<DelayLine> preDelayLine;
    std::atomic<bool> powerOn { false };

    std::array<std::vector<double>, numChannels> dryBuffers;
    std::array<std::vector<float>, numChannels> busBuffers;
    std::array<std::vector<float>, numConvolvers> tailOutputs;
    std::array<std::vector<float>, numConvolvers> earlyOutputs;
    std::array<std::vector<float>, numChannels> fadedInputs; // the retired-slot stage's scratch
    std::array<std::vector<double>, numChannels> wetInputs;  // the slots' mixed output, per wet channel

    // The responses at the engine's rate: views of the library's set, or of convertedResponses.
    ImpulseResponseSet impulseResponses;
    std::unique_ptr<float[]> convertedResponses;
    const float* balanceTable = nullptr;

    std::array<std::vector<float>, numConvolvers> slotEarlyResponses;
    std::vector<float> earlyFallback;
    std::vector<float> tailFallback;
    std::array<fftconvolver::TwoStageFFTConvolver, numConvolvers> earlyConvolvers;
    std::array<fftconvolver::TwoStageFFTConvolver, numConvolvers> tailConvolvers;
    std::array<std::int64_t, numConvolvers> slotTailLengths {};
    std::uint64_t headBlockSize = 0;
    std::uint64_t tailBlockSize = 0;
    bool shareSlotTails = true; // false only for the tests that compare against unshared spectra
    bool pairSlotTails = true;  // false only for the tests that compare the paired products against separate ones

    // The slot ring (convolver k = 2 slot + channel).
    std::array<int, 2> currentPair { 0, 1 };
    int slotToUpdate = 0;
    int ringIndex = -1;
    bool selectionAllowed = false;
    bool firstRun = true;
    bool convolverUpdatePending = false;
    // The slot whose responses are still being transformed, -1 when none: a few segments of each of its four
    // convolvers per block, slotLoadBudget transform points each (a segment of each of their stages), so that no
    // block pays for the whole load. Whatever process needs sooner the convolvers load on the spot, which happens
    // only where the slot's input has not rung out; the output is that of loading everything at once.
    int loadingSlot = -1;
    std::uint64_t slotLoadBudget = 0;
    int fadingActive = 0;
    int selectionRequest = 0;
    std::array<int, numSlots> slotLife {};
    std::array<bool, numSlots> slotSounding {}; // ran in the retired-slot stage of this block
    std::array<double, 2> fadeInCounter {};
    std::array<double, numConvolvers> fadeOutCounter {};
    std::array<double, 2> balanceGain { 1.0, 1.0 };

    ResponseSetChoice responseSetChoice;
    ImpulseResponseResampler resampler;
    double wetGainForRate = 1.0;

    BiquadCoefficients bassCutFilter;
    std::array<BiquadState, numChannels> bassCutStates {};
    BiquadCoefficients muteLowpass;
    std::array<BiquadState, numChannels> muteLowpassStates {};
    std::array<BiquadCoefficients, 3> voicingFilters {};
    std::array<std::array<BiquadState, numChannels>, 3> voicingStates {};
    std::array<std::array<BiquadState, numChannels>, 3> eqStates {};

    double plateSizeValue = 0.0;
    int materialValue = 0;
    int damperValue = 0;
    PlateRouting routing = plateRoutings[2];
    int muteCounter = 0;

    BiquadCoefficients meterLowpass;
    double meterX1 = 0.0, meterX2 = 0.0, meterY1 = 0.0, meterY2 = 0.0;
    std::atomic<double> meterValue { 0.0 };

    static_assert (std::atomic<double>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);
};

} // namespace OVN
