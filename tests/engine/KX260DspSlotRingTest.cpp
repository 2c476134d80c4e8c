#include "EngineTestSupport.h"
#include "SyntheticImpulseResponses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
using namespace OVN;
using namespace kx260::test;

constexpr double fs = 48000.0;
constexpr int block = 512;

/** Full-length early responses (100 ms) of noise, so that every sample copied into a slot can be checked. */
const ImpulseResponseLibrary& fullLengthLibrary()
{
    static const SyntheticImpulseResponses responses = [] {
        SyntheticImpulseResponses::Options o;
        o.earlyLength44k = 4410;
        o.earlyLength48k = 4800;
        o.tailLengths44k.fill (100);
        o.tailLengths48k.fill (100);
        return SyntheticImpulseResponses (o);
    }();
    return responses.library();
}

/** Renders silence in blocks of 512 samples. */
void renderBlocks (KX260Dsp& engine, int blocks)
{
    std::vector<float> left (block, 0.0f);
    std::vector<float> right (block, 0.0f);
    float* channels[] = { left.data(), right.data() };

    for (int b = 0; b < blocks; ++b)
        engine.process (block, channels, channels);
}

TEST (KX260DspSlotRing, SelectionCopiesTheEarlyResponsesOfThePair)
{
    struct Case
    {
        float mode;
        float material;
        float plateSize;
        int pair;
        std::size_t copied; // ceil (c), c = 4410 samples, times 0.35 for "Aluminum" and 0.6 for "Titanium"
    };

    const Case cases[] = {
        { 2, 0, 0.33f, 33, 4410 },         { 2, 0, 0.25f, 25, 4410 },    { 2, 3, 1.0f, 403, 4410 },
        { 2, 4, 0.5f, 454, 4410 },         { 0, 1, 0.5f, 151, 1544 },    { 2, 5, 1.0f, 605, 2646 },
        { 1, 2, 0.4f, 242, 4410 },         { 1, 5, 0.0f, 505, 2646 },    { 2, 0, 0.006f, 1, 4410 },
    };

    const auto& set = fullLengthLibrary().set44k;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << c.mode << ", material " << c.material << ", size " << c.plateSize);
        KX260Dsp engine (fullLengthLibrary());
        const KX260DspInspector inspect (engine);
        engine.prepare (44100.0, 512, 2, 2);
        engine.setParameter (ParameterIndex::plateMode, c.mode);
        engine.setParameter (ParameterIndex::material, c.material);
        engine.setParameter (ParameterIndex::plateSize, c.plateSize);

        const int slot = inspect.ringIndex();
        const auto& first = inspect.slotEarlyResponse (2 * slot);
        const auto& second = inspect.slotEarlyResponse (2 * slot + 1);
        const bool right = c.mode == 1; // "Mono2Stereo"; the others use the left response twice
        const float* left = set.earlyImpulseResponses[2 * c.pair];
        const float* other = set.earlyImpulseResponses[2 * c.pair + (right ? 1 : 0)];
        ASSERT_EQ (first.size(), 4410u);

        for (std::size_t i = 0; i < first.size(); ++i)
        {
            ASSERT_EQ (first[i], i < c.copied ? left[i] : 0.0f) << i;
            ASSERT_EQ (second[i], i < c.copied ? other[i] : 0.0f) << i;
        }

        // The balance pair: flag 1 attenuates the first wet channel.
        const float flag = fullLengthLibrary().balanceTable[2 * c.pair];
        const double attenuation = std::pow (10.0f, fullLengthLibrary().balanceTable[2 * c.pair + 1] / -20.0f);
        EXPECT_EQ (inspect.balanceGain()[0], flag != 0.0f ? attenuation : 1.0);
        EXPECT_EQ (inspect.balanceGain()[1], flag != 0.0f ? 1.0 : attenuation);
    }
}

TEST (KX260DspSlotRing, SelectionNeverWritesPastTheSlotResponse)
{
    // At 44105 Hz, 0.1 fs = 4410.5: ceil (c) is one more than the 4410 samples a slot response holds.
    KX260Dsp engine (fullLengthLibrary());
    const KX260DspInspector inspect (engine);
    engine.prepare (44105.0, 512, 2, 2);
    ASSERT_EQ (inspect.slotResponseLength(), 4410);
    ASSERT_EQ (inspect.impulseResponses().earlyLength, 4410); // served by 1 / 1

    const auto& response = inspect.slotEarlyResponse (0);
    const float* early = fullLengthLibrary().set44k.earlyImpulseResponses[ir::earlyIndex (0, 33, 0)];
    ASSERT_EQ (response.size(), 4410u);
    EXPECT_TRUE (std::equal (response.begin(), response.end(), early));
}

/** The responses of the shared test library, except that Damper 0 and 4 trade their tails, and "Bronze" at Plate
    Size 60 trades its early responses and balance pair with "Steel" at 33: the chosen plate becomes the default. */
const ImpulseResponseLibrary& tradedDefaultsLibrary()
{
    static const SyntheticImpulseResponses responses = [] {
        const auto& shared = sharedTestLibrary();
        const auto trade = [] (int x, int a, int b) { return x == a ? b : x == b ? a : x; };
        const auto tail = [trade] (int d) { return trade (d, 0, 4); };
        const auto pair = [trade] (int p) { return trade (p, ir::pairIndex (0, 33), ir::pairIndex (2, 60)); };
        const auto set = [&shared] (double rate) -> const ImpulseResponseSet& {
            return rate == 48000.0 ? shared.set48k : shared.set44k;
        };

        SyntheticImpulseResponses::Options o;

        for (int d = 0; d < ir::numTails; ++d)
        {
            o.tailLengths44k[d] = shared.set44k.tailLengths[tail (d)];
            o.tailLengths48k[d] = shared.set48k.tailLengths[tail (d)];
        }

        o.tail = [=] (double rate, int d, int i) { return set (rate).tailImpulseResponses[tail (d)][i]; };
        o.early = [=] (double rate, int e, int i) { return set (rate).earlyImpulseResponses[2 * pair (e / 2) + e % 2][i]; };
        o.balance = [=, &shared] (int p) {
            return std::pair { shared.balanceTable[2 * pair (p)], shared.balanceTable[2 * pair (p) + 1] };
        };
        return SyntheticImpulseResponses (o);
    }();
    return responses.library();
}

TEST (KX260DspSlotRing, BeforeTheFirstBlockASelectionSoundsAsTheDefaultsDo)
{
    // One engine chooses Damper 0, "Bronze" and Plate Size 0.6 before its first block; the other, on a library in
    // which those are the defaults' responses, keeps the defaults. Nothing has been heard before the first block,
    // so the chosen plate sounds from it at full level, without a fade from the defaults or a second slot: the
    // outputs match bit for bit, the mute included.
    for (const auto& [mode, blockSize] : { std::pair { 2.0f, 512 }, std::pair { 1.0f, 64 } })
    {
        SCOPED_TRACE (testing::Message() << "Plate Mode " << mode << ", blocks of " << blockSize);
        KX260Dsp chosen (sharedTestLibrary()), defaults (tradedDefaultsLibrary());
        const KX260DspInspector inspectChosen (chosen);

        for (auto* engine : { &chosen, &defaults })
        {
            engine->prepare (fs, blockSize, 2, 2);
            engine->setParameter (ParameterIndex::mix, 1.0f);
            engine->setParameter (ParameterIndex::plateMode, mode);
        }

        chosen.setParameter (ParameterIndex::damper, 0.0f);
        chosen.setParameter (ParameterIndex::plateSize, 0.6f);
        chosen.setParameter (ParameterIndex::material, 2.0f);

        constexpr std::int64_t length = 72000;
        Channels chosenAudio { whiteNoise (length, 71), whiteNoise (length, 72) };
        Channels defaultsAudio = chosenAudio;
        render (chosen, chosenAudio, { blockSize });
        render (defaults, defaultsAudio, { blockSize });

        EXPECT_EQ (inspectChosen.ringIndex(), 0);
        EXPECT_EQ (inspectChosen.fadingActive(), 0);
        EXPECT_GT (peakMagnitude (chosenAudio[1], 36000, length), 1e-2);

        for (std::size_t c = 0; c < chosenAudio.size(); ++c)
        {
            const auto bytes = chosenAudio[c].size() * sizeof (float);
            EXPECT_EQ (0, std::memcmp (chosenAudio[c].data(), defaultsAudio[c].data(), bytes)) << "channel " << c;
        }
    }
}

TEST (KX260DspSlotRing, DeferralCountsBlocksFromTheChange)
{
    struct Case
    {
        double rate;
        int blocksToSelection; // N / n with N = 49152, 98304 or 196608 samples
    };

    for (const Case c : { Case { 44100.0, 96 }, Case { 48000.0, 96 }, Case { 96000.0, 192 }, Case { 192000.0, 384 } })
    {
        SCOPED_TRACE (c.rate);
        KX260Dsp engine (fullLengthLibrary());
        const KX260DspInspector inspect (engine);
        engine.prepare (c.rate, block, 2, 2);
        renderBlocks (engine, 1);

        // A Plate Mode change alone selects too, after the deferral.
        engine.setParameter (ParameterIndex::plateMode, 1.0f);
        renderBlocks (engine, c.blocksToSelection - 1);
        EXPECT_EQ (inspect.ringIndex(), 0);
        renderBlocks (engine, 1);
        EXPECT_EQ (inspect.ringIndex(), 1);
        EXPECT_TRUE (inspect.convolverUpdatePending()); // loaded at the start of the next block
        renderBlocks (engine, 1);
        EXPECT_FALSE (inspect.convolverUpdatePending());
    }
}

TEST (KX260DspSlotRing, TenChangesUseSlotsOneToNineThenZero)
{
    KX260Dsp engine (fullLengthLibrary());
    const KX260DspInspector inspect (engine);
    engine.prepare (fs, block, 2, 2);
    renderBlocks (engine, 1);
    ASSERT_EQ (inspect.ringIndex(), 0);

    for (int change = 1; change <= 11; ++change)
    {
        engine.setParameter (ParameterIndex::damper, static_cast<float> (change % 10));
        renderBlocks (engine, 100);
        EXPECT_EQ (inspect.ringIndex(), change % 10) << "change " << change;
        EXPECT_EQ (inspect.currentSlot(), change % 10);
    }
}

TEST (KX260DspSlotRing, ChangesEveryHalfSecondWaitForTheControlToRest)
{
    KX260Dsp engine (fullLengthLibrary());
    const KX260DspInspector inspect (engine);
    engine.prepare (fs, block, 2, 2);
    renderBlocks (engine, 1);

    for (int change = 0; change < 20; ++change)
    {
        engine.setParameter (ParameterIndex::damper, static_cast<float> (change % 2 == 0 ? 7 : 3));
        renderBlocks (engine, 47); // 0.5 s
        ASSERT_EQ (inspect.ringIndex(), 0) << "change " << change;
    }

    // The last change was 47 blocks ago: the selection follows 96 blocks after it, about a second.
    renderBlocks (engine, 96 - 47 - 1);
    EXPECT_EQ (inspect.ringIndex(), 0);
    renderBlocks (engine, 1);
    EXPECT_EQ (inspect.ringIndex(), 1);
}

/** Unit impulses throughout, except that "Bronze" delays its early responses by 12 samples: a quarter period of
    1 kHz at 48 kHz, which puts the new slot's contribution in quadrature with the old one's. */
const ImpulseResponseLibrary& quadratureLibrary()
{
    static const SyntheticImpulseResponses responses = [] {
        auto o = SyntheticImpulseResponses::unitImpulses();
        o.earlyLength48k = 64;
        o.early = [] (double, int e, int i) { return i == (e / 2 / ir::numSizes == 2 ? 12 : 0) ? 1.0f : 0.0f; };
        return SyntheticImpulseResponses (o);
    }();
    return responses.library();
}

TEST (KX260DspSlotRing, CrossFadeTimeline)
{
    constexpr double frequency = 1000.0;
    constexpr double c = 4800.0; // the early length of the new selection, in samples
    constexpr int changeBlock = 200;
    constexpr std::int64_t selection = (changeBlock + 96) * block; // first sample after the deferral
    constexpr std::int64_t length = selection + 2 * 48000 + 24000;

    KX260Dsp engine (quadratureLibrary());
    const KX260DspInspector inspect (engine);
    engine.prepare (fs, block, 2, 2);
    engine.setParameter (ParameterIndex::mix, 1.0f);

    Channels audio { sine (frequency, fs, length), sine (frequency, fs, length) };
    int oldSlotLife = 0;
    int lastBlockOfOldSlot = -1;

    render (engine, audio, { block }, [&] (std::int64_t position) {
        const auto b = static_cast<int> (position / block);

        if (b == changeBlock)
            engine.setParameter (ParameterIndex::material, 2.0f);

        if (position == selection)
            oldSlotLife = inspect.slotLife (0);

        if (position > selection && lastBlockOfOldSlot < 0 && inspect.fadingActive() == 0)
            lastBlockOfOldSlot = b - 1;
    });

    // The old slot runs for its life: 1.2 c plus the longer tail (1 sample) plus one second.
    EXPECT_EQ (oldSlotLife, static_cast<int> (1.2 * c + 1 + fs));
    EXPECT_EQ (lastBlockOfOldSlot, static_cast<int> (selection / block) + (oldSlotLife + block - 1) / block);

    // Demodulate: y = K (a sin (wt + phi) - b cos (wt + phi)), a the old slot's gain, b the new one's. K and phi
    // come from the settled output before the change, where a = 1 and b = 0.
    const auto& y = audio[0];
    const auto iq = [&] (std::int64_t start, std::int64_t n) {
        double i = 0.0, q = 0.0;

        for (std::int64_t t = start; t < start + n; ++t)
        {
            const double phase = 2.0 * M_PI * frequency * static_cast<double> (t) / fs;
            i += y[static_cast<std::size_t> (t)] * std::sin (phase);
            q += y[static_cast<std::size_t> (t)] * std::cos (phase);
        }

        return std::pair { 2.0 * i / static_cast<double> (n), 2.0 * q / static_cast<double> (n) };
    };

    const auto [i0, q0] = iq (changeBlock * block - 9600, 9600);
    const double k = std::hypot (i0, q0);
    const double phi = std::atan2 (q0, i0);
    ASSERT_GT (k, 1e-3);

    for (std::int64_t start = selection - 4800; start + 480 <= length; start += 480)
    {
        const auto [i, q] = iq (start, 480);
        const double a = (i * std::cos (phi) + q * std::sin (phi)) / k;
        const double b = (i * std::sin (phi) - q * std::cos (phi)) / k;
        const double r = static_cast<double> (start + 240 - selection);

        // New: silent for c samples, then up over one second. Old input: held for 1.2 c, then down over a second.
        const double expectedB = std::clamp ((r - c) / fs, 0.0, 1.0);
        const double expectedA = std::clamp (1.0 - (r - 1.2 * c) / fs, 0.0, 1.0);
        ASSERT_NEAR (a, expectedA, 0.01) << "old slot, " << r << " samples after the selection";
        ASSERT_NEAR (b, expectedB, 0.01) << "new slot, " << r << " samples after the selection";
    }
}

TEST (KX260DspSlotRing, ASlotWhoseLifeHasRunOutIsNotHeardAgain)
{
    // Tails of 0.2 s of ones; "Bronze" delays its early responses by 50 ms. Slot A ("Bronze") retires, then B
    // retires while A still runs, and C is current. The input falls silent once A's input has faded out, so that
    // after the tails have rung out the output must be silence, though B lives on after A has stopped. A keeps
    // its last block in its output buffers; summing it again would repeat that block until B stops.
    constexpr int tailLength = 9600;
    static const SyntheticImpulseResponses responses = [] {
        auto o = SyntheticImpulseResponses::unitImpulses (tailLength);
        o.earlyLength48k = 4800;
        o.tail = [] (double, int, int) { return 1.0f; };
        o.early = [] (double, int e, int i) { return i == (e / 2 / ir::numSizes == 2 ? 2400 : 0) ? 1.0f : 0.0f; };
        return SyntheticImpulseResponses (o);
    }();

    KX260Dsp engine (responses.library());
    const KX260DspInspector inspect (engine);
    engine.prepare (fs, block, 2, 2);
    engine.setParameter (ParameterIndex::mix, 1.0f);
    engine.setParameter (ParameterIndex::material, 2.0f); // A, at once
    const int slotA = inspect.ringIndex();

    constexpr int firstChange = 150;
    constexpr int secondChange = firstChange + 96 + 20;
    constexpr std::int64_t retireA = (firstChange + 96) * block;
    constexpr std::int64_t retireB = (secondChange + 96) * block;
    constexpr std::int64_t silenceFrom = retireA + 5760 + 48000; // A's input has faded out: 1.2 c + one second
    constexpr std::int64_t lifeA = 5760 + tailLength + 48000;
    constexpr std::int64_t length = retireB + lifeA;

    auto noise = whiteNoise (length, 21);
    std::fill (noise.begin() + silenceFrom, noise.end(), 0.0f);
    Channels audio { noise, noise };
    std::int64_t aStopped = -1;

    render (engine, audio, { block }, [&] (std::int64_t position) {
        const auto b = static_cast<int> (position / block);

        if (b == firstChange)
            engine.setParameter (ParameterIndex::material, 3.0f); // B
        if (b == secondChange)
            engine.setParameter (ParameterIndex::material, 0.0f); // C
        if (position > retireA && aStopped < 0 && inspect.slotLife (slotA) < 1)
            aStopped = position;
    });

    ASSERT_GT (aStopped, 0);
    ASSERT_LT (aStopped, retireB + lifeA - 20 * block); // B outlives A by a good margin

    // Before the silence the slots sound; from a tenth of a second after A stopped, nothing does.
    EXPECT_GT (peakMagnitude (audio[0], silenceFrom - 9600, silenceFrom), 1e-2);
    EXPECT_LT (peakMagnitude (audio[0], aStopped + 4800, length - block), 1e-7);
    EXPECT_LT (peakMagnitude (audio[1], aStopped + 4800, length - block), 1e-7);
}

TEST (KX260DspSlotRing, RingFullOfSoundingSlots)
{
    // A change every 1.1 s for 12 s: slots are reused while they still ring out.
    KX260Dsp engine (sharedTestLibrary());
    const KX260DspInspector inspect (engine);
    engine.prepare (fs, block, 2, 2);
    engine.setParameter (ParameterIndex::mix, 1.0f);
    engine.setParameter (ParameterIndex::damper, 9.0f);

    const std::int64_t length = 13 * 48000;
    Channels audio { whiteNoise (length, 31), whiteNoise (length, 32) };
    int changes = 0;

    render (engine, audio, { block }, [&] (std::int64_t position) {
        if (position % 52800 < block && position < 12 * 48000)
            engine.setParameter (ParameterIndex::plateSize, static_cast<float> (++changes % 7) / 7.0f);
    });

    // The default, the Damper and the first Plate Size change into slot 0 before the first block, then one
    // selection a second after each of the other ten changes: round the ring to slot 0.
    EXPECT_EQ (changes, 11);
    EXPECT_EQ (inspect.ringIndex(), 0);

    for (const auto& channel : audio)
        for (const float x : channel)
            ASSERT_TRUE (std::isfinite (x) && std::abs (x) < 10.0f);
}

} // namespace

namespace
{
/** Tails of up to 14 tail blocks at 48 kHz, so that the last tail stage of the tail convolvers has many segments. */
const ImpulseResponseLibrary& longTailLibrary()
{
    static const SyntheticImpulseResponses responses = [] {
        SyntheticImpulseResponses::Options o;
        o.earlyLength44k = 4410;
        o.earlyLength48k = 4800;
        o.tailLengths44k = { 1800, 9000, 17000, 30000, 45000, 60000, 70000, 80000, 90000, 105000 };
        o.tailLengths48k = { 1960, 9800, 18500, 32000, 49000, 65000, 76000, 87000, 98000, 114000 };
        return SyntheticImpulseResponses (o);
    }();
    return responses.library();
}

struct SlotLoadCase
{
    int maximumBlockSize;
    std::vector<int> blockSizes;
    int changeEvery; // samples between the changes
    int changes;
};
} // namespace

class KX260DspSlotLoad : public ::testing::TestWithParam<SlotLoadCase>
{
};

TEST_P (KX260DspSlotLoad, SpreadLoadsGiveTheOutputOfLoadsAtOnce)
{
    // Two engines hear the same noise and the same changes of Damper, Plate Size and Material, to longer and shorter
    // tails; one loads each slot over the blocks after the selection, the other at once in the first of them.
    const auto& p = GetParam();
    const int maximumBlockSize = p.maximumBlockSize;
    const int changeEvery = p.changeEvery;
    const int changes = p.changes;
    KX260Dsp spread (longTailLibrary()), atOnce (longTailLibrary());
    const KX260DspInspector inspectSpread (spread), inspectAtOnce (atOnce);

    for (auto* engine : { &spread, &atOnce })
    {
        engine->prepare (fs, maximumBlockSize, 2, 2);
        engine->setParameter (ParameterIndex::damper, 2.0f);
    }

    KX260DspInspector::loadSlotsAtOnce (atOnce);

    const auto length = static_cast<std::int64_t> (changeEvery) * (changes + 1) + 60000;
    Channels spreadChannels { whiteNoise (length, 61), whiteNoise (length, 62) };
    Channels atOnceChannels = spreadChannels;
    const float dampers[] = { 9.0f, 0.0f, 5.0f, 1.0f, 8.0f, 3.0f };
    int blocksLoading = 0;

    const auto changeAt = [&] (KX260Dsp& engine, std::int64_t position) {
        const auto change = position / changeEvery;

        if (change < 1 || change > changes || position % changeEvery >= maximumBlockSize)
            return;

        engine.setParameter (ParameterIndex::damper, dampers[change % 6]);
        engine.setParameter (ParameterIndex::plateSize, static_cast<float> (change % 5) / 4.0f);
        engine.setParameter (ParameterIndex::material, static_cast<float> (change % 3));
    };

    render (spread, spreadChannels, p.blockSizes, [&] (std::int64_t position) {
        blocksLoading += inspectSpread.loadingSlot() >= 0 ? 1 : 0;
        changeAt (spread, position);
    });
    render (atOnce, atOnceChannels, p.blockSizes, [&] (std::int64_t position) {
        EXPECT_LT (inspectAtOnce.loadingSlot(), 0);
        changeAt (atOnce, position);
    });

    ASSERT_EQ (inspectSpread.ringIndex(), changes % KX260Dsp::numSlots); // every change was selected
    EXPECT_GT (blocksLoading, 2 * changes);

    // Bit for bit, signed zeros included.
    for (std::size_t c = 0; c < spreadChannels.size(); ++c)
    {
        const auto bytes = spreadChannels[c].size() * sizeof (float);
        EXPECT_EQ (0, std::memcmp (spreadChannels[c].data(), atOnceChannels[c].data(), bytes)) << "channel " << c;
    }
}

INSTANTIATE_TEST_SUITE_P (
    Table, KX260DspSlotLoad,
    ::testing::Values (SlotLoadCase { 64, { 64 }, 72000, 3 },                  // the product's smallest head block
                       SlotLoadCase { 512, { 512 }, 72000, 3 },
                       SlotLoadCase { 512, { 512, 37, 300, 1, 175 }, 72000, 3 }, // blocks shorter than the head block
                       SlotLoadCase { 4096, { 4096 }, 72000, 3 },              // head block = half the tail block
                       SlotLoadCase { 512, { 512 }, 50000, 12 }));             // the ring comes round
