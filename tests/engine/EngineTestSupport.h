#pragma once

#include "KX260Dsp.h"
#include "ParameterIndex.h"
#include "TestSignals.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace OVN
{
/** Read access to the engine's internal state, for its tests. */
struct KX260DspInspector
{
    explicit KX260DspInspector (const KX260Dsp& e) : engine (e) {}

    std::uint64_t headBlockSize() const { return engine.headBlockSize; }
    std::uint64_t tailBlockSize() const { return engine.tailBlockSize; }
    int slotResponseLength() const { return engine.slotResponseLength; }
    const std::vector<float>& slotEarlyResponse (int k) const { return engine.slotEarlyResponses[static_cast<std::size_t> (k)]; }
    const DelayLine& preDelayLine() const { return *engine.preDelayLine; }
    bool monoToStereo() const { return engine.monoToStereo; }
    bool rendering() const { return engine.rendering; }
    bool firstRun() const { return engine.firstRun; }
    const ResponseSetChoice& responseSetChoice() const { return engine.responseSetChoice; }
    double wetRateGain() const { return engine.wetGainForRate; }
    const ImpulseResponseSet& impulseResponses() const { return engine.impulseResponses; }

    int ringIndex() const { return engine.ringIndex; }
    int currentSlot() const { return engine.currentSlot(); }
    int slotLife (int slot) const { return engine.slotLife[static_cast<std::size_t> (slot)]; }
    int fadingActive() const { return engine.fadingActive; }
    int selectionRequest() const { return engine.selectionRequest; }
    bool convolverUpdatePending() const { return engine.convolverUpdatePending; }
    int loadingSlot() const { return engine.loadingSlot; }

    /** Makes every slot load of the engine run whole in the block that begins it; until the next prepare. */
    static void loadSlotsAtOnce (KX260Dsp& e) { e.slotLoadBudget = std::numeric_limits<std::uint64_t>::max(); }
    /** Gives every tail convolver spectra of its own from the next setup on, as if no two shared them. */
    static void keepSlotTailsApart (KX260Dsp& e) { e.shareSlotTails = false; }
    /** Runs each tail convolver's products on their own, never those of a slot's two chains in one pass. */
    static void runSlotTailsSeparately (KX260Dsp& e) { e.pairSlotTails = false; }
    std::array<double, 2> balanceGain() const { return engine.balanceGain; }

    /** Everything that setParameter drives, for comparing two engines. */
    struct ParameterState
    {
        std::vector<double> smoothedTargets;
        bool powerOn;
        int materialValue;
        int damperValue;
        double plateSizeValue;
        PlateRouting routing;
        int muteCounter;
        BiquadCoefficients bassCut;
    };

    ParameterState parameterState() const
    {
        return { { engine.smoothedTarget.begin(), engine.smoothedTarget.end() },
                 engine.powerOn.load(),
                 engine.materialValue,
                 engine.damperValue,
                 engine.plateSizeValue,
                 engine.routing,
                 engine.muteCounter,
                 engine.bassCutFilter };
    }

    std::vector<double> smoothedCurrent() const { return { engine.smoothedCurrent.begin(), engine.smoothedCurrent.end() }; }

    /** True when any recursive state of the engine (smoothers, filters, meter) holds a subnormal number. */
    bool hasSubnormalState() const
    {
        return anyRecursiveState ([] (double v) { return std::fpclassify (v) == FP_SUBNORMAL; });
    }

    /** True when any recursive state of the engine (smoothers, filters, meter) or the pre-delay holds a value that
        is not finite. */
    bool hasNonFiniteState() const
    {
        const auto nonFinite = [] (double v) { return ! std::isfinite (v); };
        const auto& line = *engine.preDelayLine;
        bool found = anyRecursiveState (nonFinite);

        for (int c = 0; c < line.getNumChannels(); ++c)
            found = found || std::any_of (line.latestWindow (c), line.latestWindow (c) + line.getLength(), nonFinite);

        return found;
    }

    template <typename Predicate>
    bool anyRecursiveState (Predicate matches) const
    {
        const auto anyState = [&matches] (const auto& states) {
            return std::any_of (states.begin(), states.end(), [&matches] (const BiquadState& s) { return matches (s.s1) || matches (s.s2); });
        };

        bool found = std::any_of (engine.smoothedCurrent.begin(), engine.smoothedCurrent.end(), matches)
                     || anyState (engine.bassCutStates) || anyState (engine.muteLowpassStates)
                     || matches (engine.meterX1) || matches (engine.meterX2) || matches (engine.meterY1)
                     || matches (engine.meterY2);

        for (std::size_t f = 0; f < 3; ++f)
            found = found || anyState (engine.voicingStates[f]) || anyState (engine.eqStates[f]);

        return found;
    }

    const KX260Dsp& engine;
};
} // namespace OVN

namespace kx260::test
{

/** The plain defaults of the thirteen parameters, by ParameterIndex. */
constexpr std::array<float, OVN::numParameterIndices> defaultParameterValues { 1.0f, 0.611f, 0.611f, 2.0f, 0.0f, 0.1f, 0.0f,
                                                                              0.33f, 4.0f, 0.5f, 0.5f,   0.5f, 0.166f };

using Channels = std::vector<std::vector<float>>;

/** Renders the channels in place through the engine, in blocks whose sizes cycle through blockSizes. Before each
    block, beforeBlock (sample position) may change parameters. */
void render (OVN::KX260Dsp& engine, Channels& channels, const std::vector<int>& blockSizes,
             const std::function<void (std::int64_t)>& beforeBlock = {});

} // namespace kx260::test
