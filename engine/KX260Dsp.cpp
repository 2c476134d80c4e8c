#include "KX260Dsp.h"

#include "FilterDesign.h"
#include "ParameterIndex.h"
#include "ParameterLaws.h"
#include "ScopedDenormalFlush.h"
#include "VoicingFilters.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace OVN
{
namespace
{
constexpr double butterworthQ = 0.7071067811865475;

// What the parameters' defaults give through the laws of setParameter.
constexpr double defaultPotentiometerGain = 1.0249107415314254; // potentiometerGain (0.611f)
constexpr double defaultBassCutFrequency = 109.0;               // bassCutFrequency (0.1f)
constexpr float defaultPlateSize = 0.33f;
constexpr float defaultMix = 0.166f;
constexpr int defaultMaterial = 0;
constexpr int defaultDamper = 4;
constexpr int defaultPlateMode = 2;

// Both the length of a slot's early response and the time base of the slot crossfade: at 48 kHz it
// gives 4800 samples.
constexpr double earlyResponseSeconds = 0.1;
// These two materials keep a shorter part of their early response. The crossfade waits shrink with
// it, because they derive from the same sample count.
constexpr double aluminumEarlyScale = 0.35;
constexpr double titaniumEarlyScale = 0.6;
constexpr int aluminum = 1;
constexpr int titanium = 5;
constexpr double meterBoost = 5.3088444423098835; // +14.5 dB

constexpr int largestMaterial = ir::numMaterials - 1;
constexpr int largestSize = ir::numSizes - 1;
constexpr int largestDamper = ir::numTails - 1;

// The smallest power of two not below n, found by doubling: 480 gives 512, 512 stays 512, and 0 or
// 1 gives 1. n must not be negative, because the cast would turn it into a huge unsigned value.
std::uint64_t nextPowerOfTwo (int n) noexcept
{
    std::uint64_t p = 1;

    while (p < static_cast<std::uint64_t> (n))
        p *= 2;

    return p;
}

/** v truncated toward zero, for a value that may lie anywhere (a cast of a float beyond the int range is undefined). */
int truncated (float v) noexcept { return static_cast<int> (std::clamp (v, -1.0e6f, 1.0e6f)); }

/** The limit of the wet buses, 240 dB above full scale: no audio comes near it, and below it no sum in the
    convolvers' single-precision arithmetic can overflow, whatever the response and the block size. */
constexpr double busLimit = 1.0e12;

template <typename Sample>
Sample finiteOrZero (Sample x) noexcept
{
    return std::isfinite (x) ? x : Sample {};
}

/** y in the output's precision, limited to its finite range: a double beyond the float range would become
    infinite. */
template <typename Sample>
Sample toOutputSample (double y) noexcept
{
    constexpr double largest = std::numeric_limits<Sample>::max();
    return static_cast<Sample> (std::clamp (y, -largest, largest));
}

/** The deferral in samples: about one second at 48, 96 and 192 kHz. */
int deferralSamples (double fs) noexcept { return fs <= 50000.0 ? 49152 : (fs <= 100000.0 ? 98304 : 196608); }
} // namespace

// Buffers and convolvers get their sizes in setUp, since these depend on the sample rate and block
// size. The delay line is created now so that setUp has an object to hand to recreate.
KX260Dsp::KX260Dsp (const ImpulseResponseLibrary& responses)
    : library (responses), preDelayLine (std::make_unique<DelayLine>())
{
    latencySamples = 0;
}

KX260Dsp::~KX260Dsp() = default;

//==============================================================================
// Preparation

void KX260Dsp::prepare (double newSampleRate, int newMaximumBlockSize, int newNumInputChannels, int newNumOutputChannels)
{
    if (firstRun || ! setUpComplete || newSampleRate != sampleRate || newMaximumBlockSize != maxBlockSize
        || newNumInputChannels != numInputChannels || newNumOutputChannels != numOutputChannels)
    {
        setUpComplete = false;

        try
        {
            setUp (newSampleRate, newMaximumBlockSize, newNumInputChannels, newNumOutputChannels);
            setUpComplete = true;
        }
        catch (const std::exception&) // out of memory (bad_alloc, or length_error for a size no allocator gives)
        {
            // Nothing half-built stays behind; the input passes through until a later preparation succeeds.
            releaseRenderingState();
        }
    }

    if (rendering)
        resetRunningState();

    latencySamples = 0;
}

void KX260Dsp::setUp (double newSampleRate, int newMaximumBlockSize, int newNumInputChannels, int newNumOutputChannels)
{
    sampleRate = newSampleRate;
    maxBlockSize = newMaximumBlockSize;
    numInputChannels = newNumInputChannels;
    numOutputChannels = newNumOutputChannels;
    monoToStereo = numInputChannels == 1 && numOutputChannels == 2;
    inputChannelsRead = std::clamp (numInputChannels, 1, numChannels);
    outputChannelsWritten = std::clamp (numOutputChannels, 0, numChannels);
    rendering = isSupportedSampleRate (sampleRate);

    if (! rendering)
    {
        releaseRenderingState();
        preDelayLine = DelayLine::recreate (std::move (preDelayLine), 0, 0);
        return;
    }

    const double fs = sampleRate;
    renderBlockSize = std::clamp (maxBlockSize, 1, maximumRenderBlockSize);
    smoothingCoefficient = 1.0 - std::exp (-1.0 / (0.05 * fs));

    // One second of pre-delay capacity, twice the longest pre-delay.
    const int preDelayChannels = std::clamp (std::max (numInputChannels, numOutputChannels), 0, numChannels);
    preDelayLine = DelayLine::recreate (std::move (preDelayLine), preDelayChannels, static_cast<int> (fs));

    // The mute low-pass at -40 dB, the voicing and the meter's 2 Hz low-pass.
    designBilinearBiquad (muteLowpass, FilterType::lowPass, fs, 20.0, 0.71, 0.01);
    voicingFilters = designVoicingFilters (fs);
    designBilinearBiquad (meterLowpass, FilterType::lowPass, fs, 2.0, 0.45, 1.0);

    balanceGain = { 1.0, 1.0 };
    responseSetChoice = chooseResponseSet (fs);
    loadResponses();
    wetGainForRate = ir::wetRateGain (responseSetChoice.servedRate());

    const auto blockSize = static_cast<std::size_t> (renderBlockSize);

    for (int k = 0; k < numConvolvers; ++k)
    {
        tailOutputs[k].assign (blockSize, {});
        earlyOutputs[k].assign (blockSize, {});
    }

    for (int c = 0; c < numChannels; ++c)
    {
        busBuffers[c].assign (blockSize, {});
        dryBuffers[c].assign (blockSize, {});
        fadedInputs[c].assign (blockSize, {});
        wetInputs[c].assign (blockSize, {});
    }

    currentPair = { 0, 1 };
    headBlockSize = nextPowerOfTwo (renderBlockSize);
    tailBlockSize = 2 * headBlockSize >= 8193 ? 2 * headBlockSize : 8192;

    slotResponseLength = static_cast<int> (earlyResponseSeconds * fs);
    const auto slotLength = static_cast<std::size_t> (slotResponseLength);

    for (auto& response : slotEarlyResponses)
        response.assign (slotLength, {});

    slotLife.fill (0);
    slotSounding.fill (false);
    slotTailLengths.fill (0);
    fadeOutCounter.fill (1.0);
    fadeInCounter.fill (1.0);
    ringIndex = -1;
    slotToUpdate = 0;
    convolverUpdatePending = false;
    loadingSlot = -1;
    slotLoadBudget = 2 * tailBlockSize + 4 * headBlockSize;
    selectionAllowed = false;
    selectionRequest = 0;
    fadingActive = 0;

    // The tail convolvers are sized for the longest tail, so that any later one fits, and built from zeros: a slot
    // sounds only once a selection has loaded it. The fallbacks are the zeros that refill a stage a shorter response
    // does not reach.
    int longestTail = 0;

    for (int d = 0; d < ir::numTails; ++d)
        if (impulseResponses.tailLengths[d] > impulseResponses.tailLengths[longestTail])
            longestTail = d;

    const auto longestTailLength = static_cast<std::uint64_t> (impulseResponses.tailLengths[longestTail]);
    tailFallback.assign (longestTailLength, {});
    earlyFallback.assign (slotLength, {});

    for (int k = 0; k < numConvolvers; ++k)
    {
        earlyConvolvers[k].init (headBlockSize, tailBlockSize, slotEarlyResponses[k].data(), slotLength);
        tailConvolvers[k].init (headBlockSize, tailBlockSize, tailFallback.data(), longestTailLength);
    }

    // Both chains of a slot always load the same tail: the second reads the first's spectra.
    if (shareSlotTails)
        for (int slot = 0; slot < numSlots; ++slot)
            tailConvolvers[2 * slot + 1].shareResponseOf (tailConvolvers[2 * slot]);

    setDefaultParameterState();

    // Before the first block the default responses are loaded into slot 0 at once; on a later setup the request
    // waits out the deferral, and the wet signal stays silent until then.
    if (firstRun)
    {
        selectImpulseResponses();
        beginSlotLoad (slotToUpdate);
        finishSlotLoad();
        convolverUpdatePending = false;
    }
    else
    {
        selectionRequest = 1;
    }
}

void KX260Dsp::releaseRenderingState() noexcept
{
    // Nothing renders, so nothing that rendering needs is kept.
    rendering = false;

    for (auto& convolver : earlyConvolvers)
        convolver.reset();
    for (auto& convolver : tailConvolvers)
        convolver.reset();

    const auto release = [] (auto& buffers) {
        for (auto& buffer : buffers)
            std::decay_t<decltype (buffer)>().swap (buffer);
    };

    release (dryBuffers);
    release (busBuffers);
    release (tailOutputs);
    release (earlyOutputs);
    release (fadedInputs);
    release (wetInputs);
    release (slotEarlyResponses);
    std::vector<float>().swap (earlyFallback);
    std::vector<float>().swap (tailFallback);
    convertedResponses.reset();
    impulseResponses = {};
    powerOn.store (false, std::memory_order_relaxed);
    meterValue.store (0.0, std::memory_order_relaxed);
}

const ImpulseResponseSet& KX260Dsp::sourceSet() const noexcept
{
    return responseSetChoice.usesSet48k() ? library.set48k : library.set44k;
}

// Makes impulseResponses describe the responses at the running rate. Either it becomes a view of
// the library's own data, or all responses are resampled into one array that convertedResponses
// owns and the view points into.
void KX260Dsp::loadResponses()
{
    const ImpulseResponseSet& source = sourceSet();
    balanceTable = library.balanceTable;

    if (! responseSetChoice.needsConversion())
    {
        // Copies pointers and lengths, not samples. The view is replaced before the converted
        // array is released, so it does not point at freed memory in between.
        impulseResponses = source;
        convertedResponses.reset();
        return;
    }

    const int down = responseSetChoice.downFactor;
    const int up = responseSetChoice.upFactor;
    const auto converted = [down, up] (int length) {
        return static_cast<int> (ImpulseResponseResampler::convertedLength (length, down, up));
    };

    impulseResponses.sampleRate = sampleRate;
    impulseResponses.earlyLength = converted (source.earlyLength);
    std::size_t total = 0;

    for (int d = 0; d < ir::numTails; ++d)
    {
        // All lengths are worked out before any response is converted, because
        // resampleImpulseResponse adds them up to find where a response goes.
        impulseResponses.tailLengths[d] = converted (source.tailLengths[d]);
        total += static_cast<std::size_t> (impulseResponses.tailLengths[d]);
    }

    total += static_cast<std::size_t> (ir::numEarly) * static_cast<std::size_t> (impulseResponses.earlyLength);
    // The floats start uninitialised, and the conversions below fill the array completely. The new
    // array is allocated before reset frees an older one, so for a moment both take up memory.
    convertedResponses.reset (new float[total]);

    for (int d = 0; d < ir::numTails; ++d)
        resampleImpulseResponse (down, up, d, ResponseKind::tail);

    for (int e = 0; e < ir::numEarly; ++e)
        resampleImpulseResponse (down, up, e, ResponseKind::early);
}

// Finds the place of one response from the converted lengths alone, so the responses can be
// converted in any order once those lengths are set. With the 44.1 kHz set doubled, tail 2 starts
// at 2 * (41663 + 133630) = 350586.
void KX260Dsp::resampleImpulseResponse (int downFactor, int upFactor, int index, ResponseKind kind)
{
    // Converted responses are stored tails first, in Damper order, then the early responses in index order.
    const ImpulseResponseSet& source = sourceSet();
    // Called for each response, but the tables are built just once for a pair of factors; the
    // later calls return at once.
    resampler.design (downFactor, upFactor);

    std::size_t offset = 0;
    const float* input = nullptr;
    int length = 0;

    if (kind == ResponseKind::tail)
    {
        for (int d = 0; d < index; ++d)
            offset += static_cast<std::size_t> (impulseResponses.tailLengths[d]);

        input = source.tailImpulseResponses[index];
        length = source.tailLengths[index];
        impulseResponses.tailImpulseResponses[index] = convertedResponses.get() + offset;
    }
    else
    {
        for (int d = 0; d < ir::numTails; ++d)
            offset += static_cast<std::size_t> (impulseResponses.tailLengths[d]);

        offset += static_cast<std::size_t> (index) * static_cast<std::size_t> (impulseResponses.earlyLength);
        input = source.earlyImpulseResponses[index];
        length = source.earlyLength;
        impulseResponses.earlyImpulseResponses[index] = convertedResponses.get() + offset;
    }

    resampler.convert (input, length, convertedResponses.get() + offset);
}

// Writes the state directly instead of going through setParameter, so no selection starts here;
// setUp makes a single one afterwards. The targets become the current values when prepare calls
// resetRunningState.
void KX260Dsp::setDefaultParameterState()
{
    const double fs = sampleRate;

    powerOn.store (true, std::memory_order_relaxed);
    smoothedTarget[powerGain] = 1.0;
    smoothedTarget[inputGain] = defaultPotentiometerGain;
    smoothedTarget[outputGain] = defaultPotentiometerGain;
    materialValue = defaultMaterial;
    damperValue = defaultDamper;
    plateSizeValue = defaultPlateSize;
    // Playback starts muted, as after a change of plate mode. The counter loses one per output and
    // sample, so 48000 lasts about half a second with two outputs at 48 kHz and about a second
    // with one.
    smoothedTarget[modeMute] = 1.0;
    routing = plateRoutings[defaultPlateMode];
    muteCounter = static_cast<int> (fs);

    designBilinearBiquad (bassCutFilter, FilterType::highPass, fs, defaultBassCutFrequency, butterworthQ, 1.0);
    smoothedTarget[preDelaySamples] = 0.0;

    // A gain of 1 makes all three bands flat, whatever their type and frequency.
    BiquadCoefficients flat;
    designBilinearBiquad (flat, FilterType::firstOrderLowShelf, fs, 200.0, 1.0, 1.0);
    setSmoothedEqTarget (0, flat);
    designFilter (flat, FilterType::peak, fs, 400.0, 0.3, 1.0);
    setSmoothedEqTarget (1, flat);
    designFilter (flat, FilterType::highShelf, fs, 900.0, 0.14, 1.0);
    setSmoothedEqTarget (2, flat);

    smoothedTarget[mixAmount] = defaultMix;
}

void KX260Dsp::resetRunningState()
{
    // Jumps every smoothed value to its target, so that playback does not open with a glide from
    // old settings.
    smoothedCurrent = smoothedTarget;
    preDelayLine->clear();

    const auto resetAll = [] (auto& states) {
        for (auto& state : states)
            state.reset();
    };

    resetAll (bassCutStates);
    resetAll (muteLowpassStates);

    for (int f = 0; f < 3; ++f)
    {
        resetAll (voicingStates[f]);
        resetAll (eqStates[f]);
    }

    meterX1 = meterX2 = meterY1 = meterY2 = 0.0;
    meterValue.store (0.0, std::memory_order_relaxed);
}

//==============================================================================
// Parameters

void KX260Dsp::setParameter (int index, float value)
{
    // A NaN has to be kept out because the smoother adds a fraction of target minus current: once
    // NaN, a current value would stay NaN. While nothing renders, values are dropped, and the next
    // successful setUp starts from the defaults.
    if (! rendering || ! std::isfinite (value))
        return;

    const double fs = sampleRate;

    switch (index)
    {
        case ParameterIndex::power:
        {
            const bool on = value > 0.5f;
            powerOn.store (on, std::memory_order_relaxed);
            smoothedTarget[powerGain] = on ? 1.0 : 0.0;
            break;
        }

        case ParameterIndex::input: smoothedTarget[inputGain] = potentiometerGain (value); break;
        case ParameterIndex::output: smoothedTarget[outputGain] = potentiometerGain (value); break;

        case ParameterIndex::plateMode:
        {
            // Any other mode still mutes and requests a selection, but keeps the routing.
            const int mode = truncated (value);
            // Raises the mute through the smoother, which blends each output toward its low-passed
            // copy until the counter below has run down.
            smoothedTarget[modeMute] = 1.0;

            if (mode >= 0 && mode < static_cast<int> (plateRoutings.size()))
                routing = plateRoutings[static_cast<std::size_t> (mode)];

            muteCounter = static_cast<int> (fs);

            // The new routing may pair the second wet channel with the other early response. Before the first
            // block the selection replaces the current slot's responses, as for the other parameters that choose
            // responses.
            if (firstRun)
                selectImpulseResponses();
            else
                selectionRequest = 1;

            break;
        }

        case ParameterIndex::material:
            // Fractions are cut off before the limits apply: 2.9 selects 2, 7 selects the last
            // material and -0.5 selects 0.
            materialValue = std::clamp (truncated (value), 0, largestMaterial);
            selectImpulseResponses();
            break;

        case ParameterIndex::bassCut:
            designBilinearBiquad (bassCutFilter, FilterType::highPass, fs, bassCutFrequency (value), butterworthQ, 1.0);
            break;

        case ParameterIndex::preDelay:
        {
            // Limits the delay to one sample less than the line holds. 250 ms at 48 kHz, for
            // instance, asks for 250 * 48000 / 1000 = 12000 samples.
            const double capacity = preDelayLine->getLength() - 1;
            smoothedTarget[preDelaySamples] = std::min (preDelayMilliseconds (value) * fs / 1000.0, capacity);
            break;
        }

        case ParameterIndex::plateSize:
            plateSizeValue = std::clamp (static_cast<double> (value), 0.0, 1.0);
            selectImpulseResponses();
            break;

        case ParameterIndex::damper:
            damperValue = std::clamp (truncated (value), 0, largestDamper);
            selectImpulseResponses();
            break;

        case ParameterIndex::eq1: setSmoothedEqTarget (0, eqBandCoefficients (0, fs, value)); break;
        case ParameterIndex::eq2: setSmoothedEqTarget (1, eqBandCoefficients (1, fs, value)); break;
        case ParameterIndex::eq3: setSmoothedEqTarget (2, eqBandCoefficients (2, fs, value)); break;
        case ParameterIndex::mix: smoothedTarget[mixAmount] = value; break;
        default: break;
    }
}

// The five values per band lie in the order b0, b1, a1, b2, a2, which setSmoothedEqTarget must
// share: band 2 starts 10 places after band 0. The coefficients themselves are smoothed, so the
// result can differ from sample to sample while a band glides.
BiquadCoefficients KX260Dsp::smoothedEq (int band) const noexcept
{
    const auto* v = smoothedCurrent.data() + eq1Coefficients + 5 * band;
    BiquadCoefficients c;
    c.b0 = v[0];
    c.b1 = v[1];
    c.a1 = v[2];
    c.b2 = v[3];
    c.a2 = v[4];
    return c;
}

void KX260Dsp::setSmoothedEqTarget (int band, const BiquadCoefficients& c) noexcept
{
    auto* v = smoothedTarget.data() + eq1Coefficients + 5 * band;
    v[0] = c.b0;
    v[1] = c.b1;
    v[2] = c.a1;
    v[3] = c.b2;
    v[4] = c.a2;
}

//==============================================================================
// Response selection and the slot ring

void KX260Dsp::selectImpulseResponses()
{
    if (firstRun)
    {
        // Nothing has been heard yet, so there is nothing to fade from: the current slot takes the responses in
        // place and sounds at full level from the first block, which begins its load. Any number of selections
        // before it come to one load.
        ringIndex = currentSlot();
        fillSlot (ringIndex);
        slotToUpdate = ringIndex;
        convolverUpdatePending = true;
        return;
    }

    // After the first block every change ends here and restarts the deferral.
    if (! selectionAllowed)
    {
        selectionRequest = 1;
        return;
    }

    const double fs = sampleRate;
    const int old = ringIndex;
    const int next = (old + 1) % numSlots;
    ringIndex = next;
    const double c = fillSlot (next);

    // The new slot stays silent for c samples, then rises over one second; the current slot's input holds for
    // 1.2 c samples, then falls over one second, and the slot runs on until its tail has rung out.
    fadeInCounter = { -c, -c };
    fadeOutCounter[currentPair[0]] = -1.2 * c;
    fadeOutCounter[currentPair[1]] = -1.2 * c;
    slotToUpdate = next;
    slotLife[std::max (old, 0)] = static_cast<int> (
        1.2 * c + (static_cast<double> (std::max (slotTailLengths[currentPair[0]], slotTailLengths[2 * next])) + fs));
    currentPair = { 2 * next, 2 * next + 1 };
    convolverUpdatePending = true;
    selectionAllowed = false;
    fadingActive = 1;
}

double KX260Dsp::fillSlot (int slot)
{
    double c = earlyResponseSeconds * sampleRate;
    slotTailLengths[2 * slot] = impulseResponses.tailLengths[damperValue];

    const int size = std::clamp (static_cast<int> (std::round (100.0 * plateSizeValue)), 0, largestSize);
    const int pair = ir::pairIndex (materialValue, size);

    // Flag 1 attenuates the first wet channel, 0 the second.
    const float attenuation = std::pow (10.0f, balanceTable[2 * pair + 1] / -20.0f);
    balanceGain = balanceTable[2 * pair] != 0.0f ? std::array<double, 2> { attenuation, 1.0 }
                                                 : std::array<double, 2> { 1.0, attenuation };

    if (materialValue == aluminum)
        c *= aluminumEarlyScale;
    else if (materialValue == titanium)
        c *= titaniumEarlyScale;

    if (c > 0.0)
    {
        // ceil (c) samples, but never more than the slot response or the early response holds: at a rate that is
        // not a multiple of 10 Hz, ceil (c) exceeds N = floor (0.1 fs) by one.
        const auto copied = static_cast<std::size_t> (
            std::min ({ std::ceil (c), static_cast<double> (slotResponseLength), static_cast<double> (impulseResponses.earlyLength) }));
        const float* left = impulseResponses.earlyImpulseResponses[ir::earlyIndex (materialValue, size, 0)];
        const float* second = impulseResponses.earlyImpulseResponses[ir::earlyIndex (materialValue, size, routing.rightEarlyOffset - 1)];
        auto& response0 = slotEarlyResponses[2 * slot];
        auto& response1 = slotEarlyResponses[2 * slot + 1];

        std::copy (left, left + copied, response0.begin());
        std::fill (response0.begin() + static_cast<std::ptrdiff_t> (copied), response0.end(), 0.0f);
        std::copy (second, second + copied, response1.begin());
        std::fill (response1.begin() + static_cast<std::ptrdiff_t> (copied), response1.end(), 0.0f);
    }

    return c;
}

// loadingSlot can follow just one load, so an unfinished one is completed first. Both chains
// receive the same tail; the channels differ through their early responses and their buses.
void KX260Dsp::beginSlotLoad (int slot)
{
    finishSlotLoad();

    const auto early = static_cast<std::uint64_t> (slotResponseLength);
    const float* tail = impulseResponses.tailImpulseResponses[damperValue];
    const auto tailLength = static_cast<std::uint64_t> (impulseResponses.tailLengths[damperValue]);

    earlyConvolvers[2 * slot].beginUpdateIr (slotEarlyResponses[2 * slot].data(), earlyFallback.data(), early);
    earlyConvolvers[2 * slot + 1].beginUpdateIr (slotEarlyResponses[2 * slot + 1].data(), earlyFallback.data(), early);
    tailConvolvers[2 * slot].beginUpdateIr (tail, tailFallback.data(), tailLength);
    tailConvolvers[2 * slot + 1].beginUpdateIr (tail, tailFallback.data(), tailLength);
    loadingSlot = slot;
}

// Expects a load in progress, which renderBlock checks. Each convolver gets the full budget, and
// the slot counts as loaded once none of the four is still updating.
void KX260Dsp::continueSlotLoad()
{
    bool loading = false;

    for (auto* convolver : slotConvolvers (loadingSlot))
    {
        convolver->continueUpdateIr (slotLoadBudget);
        loading = loading || convolver->isUpdatingIr();
    }

    if (! loading)
        loadingSlot = -1;
}

// Completes whatever remains of a load in one call, and does nothing when no load is running.
void KX260Dsp::finishSlotLoad()
{
    if (loadingSlot < 0)
        return;

    for (auto* convolver : slotConvolvers (loadingSlot))
        convolver->finishUpdateIr();

    loadingSlot = -1;
}

std::array<fftconvolver::TwoStageFFTConvolver*, 4> KX260Dsp::slotConvolvers (int slot) noexcept
{
    return { &earlyConvolvers[2 * slot], &earlyConvolvers[2 * slot + 1], &tailConvolvers[2 * slot],
             &tailConvolvers[2 * slot + 1] };
}

// selectionRequest is 0 when nothing waits, and otherwise counts blocks from 1. At 48 kHz with
// blocks of 512 the limit is 49152 / 512 = 96, so the 96th block makes the selection. The limit
// follows the length of the present block, so with varying blocks the wait is approximate.
void KX260Dsp::runDeferralStep (int numSamples)
{
    if (selectionRequest <= 0)
        return;

    if (selectionRequest >= deferralSamples (sampleRate) / numSamples)
    {
        // A permit for one selection: selectImpulseResponses clears it again, so the next change
        // has to wait anew.
        selectionAllowed = true;
        selectImpulseResponses();
        selectionRequest = 0;
    }
    else
    {
        ++selectionRequest;
    }
}

void KX260Dsp::runRetiredSlots (int numSamples, int wetChannels)
{
    const double fs = sampleRate;
    const int current = currentSlot();
    const float* bus0 = busBuffers[static_cast<std::size_t> (routing.wet0Bus)].data();
    const float* bus1 = busBuffers[static_cast<std::size_t> (routing.wet1Bus)].data();

    // Input gain clamp (1 - counter / fs, 0, 1), the counter advancing by one per sample.
    const auto fade = [numSamples, fs] (const float* bus, double& counter, float* faded) {
        for (int i = 0; i < numSamples; ++i)
        {
            faded[i] = static_cast<float> (std::clamp (1.0 - counter / fs, 0.0, 1.0) * bus[i]);
            counter += 1.0;
        }
    };

    fadingActive = 0;

    for (int u = 0; u < numSlots; ++u)
    {
        slotSounding[u] = false;

        if (slotLife[u] < 1)
            continue;

        fadingActive += slotLife[u];
        slotLife[u] -= numSamples;

        float* faded0 = fadedInputs[0].data();
        float* faded1 = fadedInputs[1].data();
        fade (bus0, fadeOutCounter[2 * u], faded0);
        fade (bus1, fadeOutCounter[2 * u + 1], faded1);

        if (u != current)
        {
            const int pair[] { 2 * u, 2 * u + 1 };
            const float* inputs[] { faded0, faded1 };
            runChains (pair, inputs, 2, numSamples);
            slotSounding[u] = true;
        }
        else if (wetChannels < 2)
        {
            // The current-slot stage runs only the first chain; the second keeps hearing its fading input.
            runChains (&currentPair[1], &faded1, 1, numSamples);
        }
    }
}

void KX260Dsp::runCurrentSlot (int numSamples, int wetChannels)
{
    const float* inputs[] { busBuffers[static_cast<std::size_t> (routing.wet0Bus)].data(),
                            busBuffers[static_cast<std::size_t> (routing.wet1Bus)].data() };
    runChains (currentPair.data(), inputs, wetChannels, numSamples);
}

void KX260Dsp::runChains (const int* chains, const float* const* inputs, int count, int numSamples)
{
    const auto length = static_cast<std::uint64_t> (numSamples);

    for (int i = 0; i < count; ++i)
        earlyConvolvers[chains[i]].process (inputs[i], earlyOutputs[chains[i]].data(), length);

    // The tail convolvers of a slot's two chains, which share their responses, form their products in one pass
    // while the two are in step; each chain's output stays that of running it alone.
    if (count == 2 && pairSlotTails)
    {
        const auto a = chains[0];
        const auto b = chains[1];
        fftconvolver::TwoStageFFTConvolver::processPair (tailConvolvers[a], tailConvolvers[b], earlyOutputs[a].data(),
                                                         earlyOutputs[b].data(), tailOutputs[a].data(),
                                                         tailOutputs[b].data(), length);
    }
    else
    {
        for (int i = 0; i < count; ++i)
            tailConvolvers[chains[i]].process (earlyOutputs[chains[i]].data(), tailOutputs[chains[i]].data(), length);
    }
}

void KX260Dsp::sumSlotOutputs (int numSamples, int channel, double* wet)
{
    // Each slot's tail output times 0.014 in single precision; while slots fade, the sum in slot order, the current
    // slot's term faded in by clamp (counter / fs, 0, 1). A retired slot whose life has run out contributes nothing:
    // its buffers hold its last block, which must not be heard again.
    const auto scaled = [] (float x) { return static_cast<double> (x * ir::wetFactor); };
    const int current = currentSlot();

    // Without a living slot, the current output passes at full level. This does not cut a fade-in
    // short: a life of 1.2 c plus a tail plus one second outlasts the fade-in's c plus one second.
    if (fadingActive < 1)
    {
        const float* tail = tailOutputs[static_cast<std::size_t> (currentPair[channel])].data();

        for (int j = 0; j < numSamples; ++j)
            wet[j] = scaled (tail[j]);

        return;
    }

    std::fill (wet, wet + numSamples, 0.0);
    const double fs = sampleRate;

    for (int u = 0; u < numSlots; ++u)
    {
        const float* tail = tailOutputs[static_cast<std::size_t> (2 * u + channel)].data();

        if (u == current)
        {
            // A reference, so that the fade goes on in the next block from where this one stops.
            double& counter = fadeInCounter[channel];

            for (int j = 0; j < numSamples; ++j)
            {
                wet[j] += scaled (tail[j]) * std::clamp (counter / fs, 0.0, 1.0);
                counter += 1.0;
            }
        }
        else if (slotSounding[u])
        {
            for (int j = 0; j < numSamples; ++j)
                wet[j] += scaled (tail[j]);
        }
    }
}

//==============================================================================
// Block processing

void KX260Dsp::process (int numSamples, float* const* inputs, float* const* outputs)
{
    processInPlace<float> (numSamples, inputs, outputs);
}

void KX260Dsp::process (int numSamples, double* const* inputs, double* const* outputs)
{
    processInPlace<double> (numSamples, inputs, outputs);
}

template <typename Sample>
void KX260Dsp::processInPlace (int numSamples, const Sample* const* inputs, Sample* const* outputs)
{
    // Any call to a rendering engine ends the time before the first block, an empty one too: from here on
    // selections wait out the deferral. While the engine passes its input through (an unsupported rate, a failed
    // preparation) nothing of the reverb is heard, so the next preparation that succeeds still counts as the first.
    if (rendering)
        firstRun = false;

    // With no output channel there is nothing to write; before the first prepare there are none.
    if (numSamples <= 0 || outputChannelsWritten == 0)
        return;

    // Channel 1 of the input is channel 0 when there is only one: both buses and both dry channels hear it.
    std::array<const Sample*, numChannels> in { inputs[0], inputs[inputChannelsRead > 1 ? 1 : 0] };
    std::array<Sample*, numChannels> out {};

    for (int o = 0; o < outputChannelsWritten; ++o)
        out[o] = outputs[o];

    if (! rendering)
    {
        passThrough (numSamples, in.data(), out.data());
        return;
    }

    const ScopedDenormalFlush flushDenormals;

    for (int done = 0; done < numSamples;)
    {
        const int n = std::min (renderBlockSize, numSamples - done);
        renderBlock (n, in.data(), out.data());
        done += n;

        for (auto& channel : in)
            channel += n;

        for (int o = 0; o < outputChannelsWritten; ++o)
            out[o] += n;
    }
}

template <typename Sample>
void KX260Dsp::passThrough (int numSamples, const Sample* const* inputs, Sample* const* outputs) const
{
    for (int o = 0; o < outputChannelsWritten; ++o)
        std::transform (inputs[o], inputs[o] + numSamples, outputs[o], finiteOrZero<Sample>);
}

template <typename Sample>
void KX260Dsp::renderBlock (int n, const Sample* const* inputs, Sample* const* outputs)
{
    const int outs = outputChannelsWritten;
    const int buses = std::min (routing.busCount, outs);
    const int inputsPerBus = std::min (routing.inputsPerBus, outs);
    const int wetChannels = std::min (routing.wetCount, outs);

    if (convolverUpdatePending)
    {
        beginSlotLoad (slotToUpdate);
        convolverUpdatePending = false;
    }

    if (loadingSlot >= 0)
        continueSlotLoad();

    // First pass: every input sample is read before the first output sample is written. A non-finite sample counts
    // as 0, in the dry path and, through the dry buffers, in the buses.
    for (int o = 0; o < outs; ++o)
        std::transform (inputs[o], inputs[o] + n, dryBuffers[o].begin(), finiteOrZero<Sample>);

    // The wet path takes the Input gain as it stands at the start of the block.
    const double wetInputGain = smoothedCurrent[inputGain];

    for (int b = 0; b < buses; ++b)
    {
        const double share = 1.0 / inputsPerBus;
        float* bus = busBuffers[b].data();
        auto& state = bassCutStates[b];

        for (int i = 0; i < n; ++i)
        {
            double sum = 0.0;

            for (int c = b; c < b + inputsPerBus; ++c)
                sum += dryBuffers[c][i] * share;

            const auto x = static_cast<float> (std::clamp (sum * wetInputGain, -busLimit, busLimit));
            bus[i] = static_cast<float> (std::clamp (state.process (bassCutFilter, x), -busLimit, busLimit));
        }
    }

    if (fadingActive > 0)
        runRetiredSlots (n, wetChannels);

    runCurrentSlot (n, wetChannels);

    for (int w = 0; w < wetChannels; ++w)
        sumSlotOutputs (n, w, wetInputs[w].data());

    // Second pass, sample by sample.
    const double coefficient = smoothingCoefficient;
    const double wetGain = wetGainForRate;
    const bool balanced = routing.rightEarlyOffset == 2;
    const std::array<int, numChannels> sources { routing.output0Source, routing.output1Source };
    auto& current = smoothedCurrent;
    auto& target = smoothedTarget;
    double meter = 0.0;

    for (int j = 0; j < n; ++j)
    {
        for (int k = 0; k < numSmoothedValues; ++k)
            current[k] += (target[k] - current[k]) * coefficient;

        std::array<double, numChannels> wet {};

        for (int w = 0; w < wetChannels; ++w)
        {
            double x = finiteOrZero (wetInputs[w][j]);

            for (int f = 0; f < 3; ++f)
                x = voicingStates[f][w].process (voicingFilters[f], x);

            preDelayLine->write (w, x);
            x = preDelayLine->readInterpolated (w, current[preDelaySamples]);
            preDelayLine->advance (w);

            for (int band = 0; band < 3; ++band)
                x = eqStates[band][w].process (smoothedEq (band), x);

            if (balanced)
                x *= balanceGain[w];

            wet[w] = x * wetGain;
        }

        double peak = 0.0;

        for (int o = 0; o < outs; ++o)
        {
            const double dry = dryBuffers[o][j];
            const double d = dry * current[inputGain];
            double m = (d + (wet[sources[o]] - d) * current[mixAmount]) * current[outputGain];
            const double y = muteLowpassStates[o].process (muteLowpass, m);

            // The mute holds while the counter runs down (twice per sample with two outputs), then releases
            // through the smoother. The counter rests at 1 instead of running on below it.
            if (current[modeMute] > 0.0)
            {
                if (muteCounter < 2)
                    target[modeMute] = 0.0;
                else
                    --muteCounter;
            }

            m = m + (y - m) * current[modeMute];

            if (! std::isfinite (m)) // a state gone bad, cleared at the end of the block
                m = 0.0;

            const double candidate = m * meterBoost;

            if (std::abs (candidate) >= std::abs (peak))
                peak = candidate;

            outputs[o][j] = toOutputSample<Sample> (dry + (m - dry) * current[powerGain]);
        }

        const double p = std::abs (peak);
        const auto& c = meterLowpass;
        meter = c.b0 * p + c.b1 * meterX1 + c.b2 * meterX2 - c.a1 * meterY1 - c.a2 * meterY2;
        meterY2 = meterY1;
        meterY1 = std::clamp (meter, 0.0, 1.0);
        meterX2 = meterX1;
        meterX1 = p;
    }

    clearNonFiniteStates();
    meterValue.store (std::isfinite (meter) ? meter : 0.0, std::memory_order_relaxed);
    runDeferralStep (n);
}

void KX260Dsp::clearNonFiniteStates() noexcept
{
    const auto nonFinite = [] (const BiquadState& s) { return ! std::isfinite (s.s1 + s.s2); };

    for (auto* states : { &bassCutStates, &muteLowpassStates })
        for (auto& state : *states)
            if (nonFinite (state))
                state.reset();

    // A wet channel's chain is cleared whole, with the pre-delay that it may have filled.
    for (int w = 0; w < numChannels; ++w)
    {
        bool bad = false;

        for (int f = 0; f < 3; ++f)
            bad = bad || nonFinite (voicingStates[f][w]) || nonFinite (eqStates[f][w]);

        if (bad)
        {
            for (int f = 0; f < 3; ++f)
            {
                voicingStates[f][w].reset();
                eqStates[f][w].reset();
            }

            preDelayLine->clear();
        }
    }

    if (! std::isfinite (meterX1 + meterX2 + meterY1 + meterY2))
        meterX1 = meterX2 = meterY1 = meterY2 = 0.0;
}

// Both versions write nothing: the caller's buffers stay as they are, and smoothing, fades and the
// deferral stand still meanwhile.
void KX260Dsp::processBypassed (int, float* const*, float* const*) {}
void KX260Dsp::processBypassed (int, double* const*, double* const*) {}

double KX260Dsp::getMeterValue (int meterIndex)
{
    // With the power off the meter reads 0, although renderBlock goes on computing it.
    if (meterIndex != 0 || ! powerOn.load (std::memory_order_relaxed))
        return 0.0;

    return static_cast<float> (std::clamp (meterValue.load (std::memory_order_relaxed), 0.0, 1.0));
}

double KX260Dsp::getOutputParameterValue (int) { return 0.0; }

} // namespace OVN
