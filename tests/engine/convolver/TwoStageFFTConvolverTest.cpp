#include "AllocationCounter.h"
#include "ConvolutionReference.h"
#include "convolver/TwoStageFFTConvolver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

using fftconvolver::TwoStageFFTConvolver;
using kx260::test::callLengths;
using kx260::test::decayingNoise;
using kx260::test::indicesBetween;
using kx260::test::noise;
using kx260::test::relativeError;
using kx260::test::render;

namespace
{
constexpr std::uint64_t head = 64;
constexpr std::uint64_t tail = 512;

/** The plain two-stage timing: the last tail stage's process, at once, in the call that completes a tail block. */
class AtOnceConvolver : public TwoStageFFTConvolver
{
protected:
    void startTailProcessing() noexcept override { processTail(); }
    void waitForTailProcessing() noexcept override {}
};

/** The steps that the product spreads, all run in the call that completes a tail block. */
class StepsAtOnceConvolver : public TwoStageFFTConvolver
{
protected:
    void startTailProcessing() noexcept override
    {
        TwoStageFFTConvolver::startTailProcessing();
        TwoStageFFTConvolver::waitForTailProcessing();
    }
};
} // namespace

// irLength, callLength (0: a random mix)
using TwoStageCase = std::tuple<std::uint64_t, std::uint64_t>;

class TwoStageAccuracy : public ::testing::TestWithParam<TwoStageCase>
{
};

TEST_P (TwoStageAccuracy, MatchesTheDirectConvolution)
{
    const auto [irLength, callLength] = GetParam();
    const auto ir = decayingNoise (irLength, 21);
    const auto input = noise (irLength + 3 * tail + 700, 22);

    TwoStageFFTConvolver convolver;
    ASSERT_TRUE (convolver.init (head, tail, ir.data(), ir.size()));
    const auto output = render (convolver, input, callLengths (input.size(), callLength));

    EXPECT_LE (relativeError (output, input, ir, indicesBetween (0, input.size())), 1e-5);
}

// Around the stage borders: T, 2T, 3T + 5, and well into the last tail stage.
INSTANTIATE_TEST_SUITE_P (Table, TwoStageAccuracy,
                          ::testing::Combine (::testing::Values (1, 63, 512, 513, 1024, 1025, 1541, 5000),
                                              ::testing::Values (1, 37, 64, 200, 512, 1500, 0)));

class TwoStageLongResponse : public ::testing::TestWithParam<std::uint64_t>
{
};

TEST_P (TwoStageLongResponse, MatchesTheDirectConvolutionOverTenSeconds)
{
    // 10 s at 48 kHz, the longest tail, in the product's tail block; a few hundred samples checked, spread evenly
    // and on both sides of every border between the stages and between the last stage's segments near the start.
    constexpr std::uint64_t tailBlock = 8192;
    const auto ir = decayingNoise (480033, 23);
    const auto input = noise (ir.size() + 3 * tailBlock, 24);

    TwoStageFFTConvolver convolver;
    ASSERT_TRUE (convolver.init (128, tailBlock, ir.data(), ir.size()));
    const auto output = render (convolver, input, callLengths (input.size(), GetParam(), 3000));

    std::vector<std::uint64_t> indices;

    for (std::uint64_t i = 0; i < input.size(); i += input.size() / 300)
        indices.push_back (i);

    for (std::uint64_t border = tailBlock; border <= 6 * tailBlock; border += tailBlock)
        for (auto i = border - 2; i < border + 2; ++i)
            indices.push_back (i);

    indices.push_back (input.size() - 1);
    EXPECT_LE (relativeError (output, input, ir, indices), 1e-5);
}

INSTANTIATE_TEST_SUITE_P (CallLengths, TwoStageLongResponse, ::testing::Values (1, 0, 8193));

TEST (TwoStageFFTConvolver, TheSmallerBlockSizeBecomesTheHead)
{
    const std::vector<float> ir (5000, 0.25f);
    TwoStageFFTConvolver convolver;

    ASSERT_TRUE (convolver.init (1000, 100, ir.data(), ir.size()));
    EXPECT_EQ (convolver.getHeadBlockSize(), 128u);
    EXPECT_EQ (convolver.getTailBlockSize(), 1024u);

    EXPECT_FALSE (convolver.init (0, 100, ir.data(), ir.size()));
    EXPECT_FALSE (convolver.init (100, 0, ir.data(), ir.size()));
}

// irLength, head stage length, first tail stage length, last tail stage length (T = 1024)
using StageCase = std::tuple<std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t>;

class TwoStageStages : public ::testing::TestWithParam<StageCase>
{
};

TEST_P (TwoStageStages, SplitTheResponseAtOneAndTwoTailBlocks)
{
    const auto [irLength, headLength, tail0Length, tailLength] = GetParam();
    const std::vector<float> ir (irLength, 0.25f);

    TwoStageFFTConvolver convolver;
    ASSERT_TRUE (convolver.init (128, 1024, ir.data(), ir.size()));
    EXPECT_EQ (convolver.getHeadIrLength(), headLength);
    EXPECT_EQ (convolver.getTail0IrLength(), tail0Length);
    EXPECT_EQ (convolver.getTailIrLength(), tailLength);
    EXPECT_EQ (convolver.isTail0StageBuilt(), tail0Length > 0);
    EXPECT_EQ (convolver.isTailStageBuilt(), tailLength > 0);
}

INSTANTIATE_TEST_SUITE_P (Borders, TwoStageStages,
                          ::testing::Values (StageCase { 0, 0, 0, 0 }, StageCase { 1000, 1000, 0, 0 },
                                             StageCase { 1024, 1024, 0, 0 }, StageCase { 1025, 1024, 1, 0 },
                                             StageCase { 2048, 1024, 1024, 0 }, StageCase { 2049, 1024, 1024, 1 },
                                             StageCase { 5000, 1024, 1024, 2952 }));

TEST (TwoStageFFTConvolver, AnEmptyResponseGivesSilence)
{
    TwoStageFFTConvolver convolver;
    ASSERT_TRUE (convolver.init (head, tail, nullptr, 0));

    const auto input = noise (2000, 25);
    const auto output = render (convolver, input, callLengths (input.size(), 0));
    EXPECT_EQ (std::count (output.begin(), output.end(), 0.0f), 2000);
}

TEST (TwoStageFFTConvolver, AUnitImpulseDelaysTheInputByItsPosition)
{
    const auto input = noise (3 * tail + 2000, 26);

    for (std::uint64_t position : { std::uint64_t { 0 }, tail, 2 * tail, 3 * tail + 5 })
    {
        std::vector<float> ir (position + 1, 0.0f);
        ir[position] = 1.0f;

        for (std::uint64_t callLength : { 1, 64, 37, 0 })
        {
            TwoStageFFTConvolver convolver;
            ASSERT_TRUE (convolver.init (head, tail, ir.data(), ir.size()));
            const auto output = render (convolver, input, callLengths (input.size(), callLength));

            for (std::uint64_t i = 0; i < input.size(); ++i)
                ASSERT_NEAR (output[i], i >= position ? input[i - position] : 0.0f, 1e-6f)
                    << "impulse at " << position << ", calls of " << callLength << ", sample " << i;
        }
    }
}

TEST (TwoStageFFTConvolver, UpdateIrShortensLengthensBackAndZeroes)
{
    // Built for a long response; each update lands in tail block m = 4, 10, 16. The last tail stage's output for block
    // m, added during block m + 2, still carries the overlap of its block m - 1, computed with the old response; from
    // tail block m + 3 on the output is the convolution of the whole input with the new response: the stages keep
    // their input history in order.
    const auto longIr = decayingNoise (3 * tail + 300, 27);
    const auto shortIr = decayingNoise (300, 28);
    const auto otherLongIr = decayingNoise (3 * tail + 100, 29);
    const std::vector<float> zeros (longIr.size(), 0.0f);
    const auto input = noise (22 * tail, 30);

    TwoStageFFTConvolver convolver;
    ASSERT_TRUE (convolver.init (head, tail, longIr.data(), longIr.size()));

    std::vector<float> output (input.size());
    std::uint64_t position = 0;
    auto runTo = [&] (std::uint64_t end)
    {
        for (const auto n : callLengths (end - position, 0, 150))
        {
            convolver.process (input.data() + position, output.data() + position, n);
            position += n;
        }
    };

    runTo (4 * tail + 77);
    EXPECT_LE (relativeError (output, input, longIr, indicesBetween (0, position)), 1e-5);

    EXPECT_TRUE (convolver.updateIr (shortIr.data(), zeros.data(), shortIr.size()));
    EXPECT_EQ (convolver.getHeadIrLength(), 300u);
    runTo (10 * tail + 5);
    EXPECT_LE (relativeError (output, input, shortIr, indicesBetween (7 * tail, position)), 1e-5);

    EXPECT_TRUE (convolver.updateIr (otherLongIr.data(), zeros.data(), otherLongIr.size()));
    runTo (16 * tail + 400);
    EXPECT_LE (relativeError (output, input, otherLongIr, indicesBetween (13 * tail, position)), 1e-5);

    EXPECT_TRUE (convolver.updateIr (zeros.data(), zeros.data(), zeros.size()));
    runTo (input.size());
    EXPECT_EQ (std::count (output.begin() + 19 * tail, output.end(), 0.0f), static_cast<long> (3 * tail));
}

TEST (TwoStageFFTConvolver, UpdateIrOfNothingChangesNothingAndALongerResponseIsRefused)
{
    const auto ir = decayingNoise (2 * tail + 100, 31);
    const auto longer = decayingNoise (3 * tail, 32);
    const auto input = noise (4 * tail, 33);
    const auto calls = callLengths (input.size(), 0);

    TwoStageFFTConvolver updated, untouched;
    updated.init (head, tail, ir.data(), ir.size());
    untouched.init (head, tail, ir.data(), ir.size());

    EXPECT_TRUE (updated.updateIr (nullptr, nullptr, 0));
    EXPECT_FALSE (updated.updateIr (longer.data(), longer.data(), 2 * tail + 513));
    EXPECT_EQ (render (updated, input, calls), render (untouched, input, calls));

    TwoStageFFTConvolver empty;
    EXPECT_FALSE (empty.updateIr (ir.data(), ir.data(), ir.size()));
}

TEST (TwoStageFFTConvolver, ProcessOfNoSamplesChangesNothing)
{
    const auto ir = decayingNoise (3 * tail, 34);
    const auto input = noise (3 * tail, 35);

    TwoStageFFTConvolver plain, interrupted;
    plain.init (head, tail, ir.data(), ir.size());
    interrupted.init (head, tail, ir.data(), ir.size());

    const auto expected = render (plain, input, { tail, 2 * tail });
    std::vector<float> output (input.size());
    interrupted.process (input.data(), output.data(), tail);
    interrupted.process (input.data() + tail, output.data() + tail, 0);
    interrupted.process (input.data() + tail, output.data() + tail, 2 * tail);

    EXPECT_EQ (output, expected);
}

TEST (TwoStageFFTConvolver, ResetReleasesEverythingThatInitMade)
{
    const auto ir = decayingNoise (5 * tail, 36);
    const auto input = noise (3 * tail, 37);
    TwoStageFFTConvolver convolver;
    std::size_t kept = 0;

    // FFTW keeps its wisdom for the process once it has planned a size: plan it once before counting.
    convolver.init (head, tail, ir.data(), ir.size());
    convolver.reset();

    {
        kx260::test::AllocationCounter counter;
        convolver.init (head, tail, ir.data(), ir.size());
        kept = counter.allocations() - counter.frees();
    }

    render (convolver, input, callLengths (input.size(), 0));
    kx260::test::AllocationCounter counter;
    convolver.reset();

    EXPECT_GT (kept, 0u);
    EXPECT_EQ (counter.frees(), kept);
    EXPECT_EQ (counter.allocations(), 0u);
    EXPECT_FALSE (convolver.isTailStageBuilt());
}

// headBlockSize, tailBlockSize, irLength
using SpreadCase = std::tuple<std::uint64_t, std::uint64_t, std::uint64_t>;

class TwoStageSpread : public ::testing::TestWithParam<SpreadCase>
{
};

TEST_P (TwoStageSpread, GivesTheOutputOfTheLastTailStageComputedAtOnce)
{
    // Spread and steps at once run the same operations in the same order on the same data: only the calls in which
    // the steps run differ, so the outputs are equal bit for bit. The plain timing runs the last tail stage's
    // process, whose transforms are FFTW's whole ones rather than two halves joined, so it agrees within the float
    // rounding of the transforms (measured: up to 1.5e-7 of the peak; single precision over log2 N = 14 stages allows
    // about 14 x 6e-8). An update mid-stream finishes begun work with the old response.
    const auto [headSize, tailSize, irLength] = GetParam();
    const auto ir = decayingNoise (irLength, 38);
    const auto other = decayingNoise (irLength - irLength / 3, 39);
    const std::vector<float> zeros (irLength, 0.0f);
    const auto input = noise (irLength + 6 * tailSize, 40);

    TwoStageFFTConvolver spread;
    StepsAtOnceConvolver stepsAtOnce;
    AtOnceConvolver atOnce;
    std::vector<TwoStageFFTConvolver*> convolvers { &spread, &stepsAtOnce, &atOnce };
    std::vector<std::vector<float>> outputs (convolvers.size(), std::vector<float> (input.size()));

    for (auto* convolver : convolvers)
        ASSERT_TRUE (convolver->init (headSize, tailSize, ir.data(), ir.size()));

    std::uint64_t position = 0;
    bool updated = false;

    for (auto n : callLengths (input.size(), 0, tailSize + tailSize / 3))
    {
        for (std::size_t c = 0; c < convolvers.size(); ++c)
        {
            if (! updated && position > input.size() / 2)
                convolvers[c]->updateIr (other.data(), zeros.data(), other.size());

            convolvers[c]->process (input.data() + position, outputs[c].data() + position, n);
        }

        updated = updated || position > input.size() / 2;
        position += n;
    }

    EXPECT_EQ (outputs[0], outputs[1]);

    float peak = 0.0f, difference = 0.0f;

    for (std::uint64_t i = 0; i < input.size(); ++i)
    {
        peak = std::max (peak, std::abs (outputs[2][i]));
        difference = std::max (difference, std::abs (outputs[0][i] - outputs[2][i]));
    }

    EXPECT_LE (difference, 1e-6f * peak);
}

INSTANTIATE_TEST_SUITE_P (BlockSizes, TwoStageSpread,
                          ::testing::Values (SpreadCase { 64, 1024, 20000 },  // 16 head blocks, 18 segments
                                             SpreadCase { 64, 256, 3000 },    // 4 head blocks
                                             SpreadCase { 128, 512, 1025 },   // one segment in the last stage
                                             SpreadCase { 256, 512, 4000 },   // 2 head blocks
                                             SpreadCase { 512, 512, 4000 })); // head block = tail block

namespace
{
/** Equal bit for bit, signed zeros included; on failure, the first sample that differs. */
::testing::AssertionResult bitIdentical (const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size();

    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::memcmp (&a[i], &b[i], sizeof (float)) != 0)
            return ::testing::AssertionFailure() << "sample " << i << ": " << a[i] << " and " << b[i];

    return ::testing::AssertionSuccess();
}

struct IncrementalCase
{
    std::uint64_t headSize;
    std::uint64_t tailSize;
    std::uint64_t oldLength;
    std::uint64_t newLength;
    std::uint64_t budget;     // per call, in transform points
    bool silentHistory;       // the input rang out before the load
};
} // namespace

class TwoStageIncrementalLoad : public ::testing::TestWithParam<IncrementalCase>
{
};

TEST_P (TwoStageIncrementalLoad, GivesTheOutputOfTheLoadAtOnce)
{
    // One convolver loads the new response at once, the other begins the load at the same point and continues it
    // by budget before each call, in calls of random lengths. After silence the load runs over many calls; with
    // input still sounding, process loads the segments that the held input needs on the spot.
    const auto [headSize, tailSize, oldLength, newLength, budget, silentHistory] = GetParam();
    const auto capacity = std::max (oldLength, newLength);
    const auto oldIr = decayingNoise (oldLength, 50);
    const auto newIr = decayingNoise (newLength, 51);
    const std::vector<float> zeros (capacity, 0.0f);

    // Silence, where there is, lasts longer than the convolver's response and its stages' delays.
    const auto loadAt = 2 * capacity + 6 * tailSize + 17;
    auto input = noise (loadAt + capacity + 4 * tailSize, 52);

    if (silentHistory)
        std::fill (input.begin() + static_cast<std::ptrdiff_t> (capacity + tailSize),
                   input.begin() + static_cast<std::ptrdiff_t> (loadAt), 0.0f);

    TwoStageFFTConvolver atOnce, incremental;

    for (auto* convolver : { &atOnce, &incremental })
    {
        ASSERT_TRUE (convolver->init (headSize, tailSize, zeros.data(), capacity));
        ASSERT_TRUE (convolver->updateIr (oldIr.data(), zeros.data(), oldLength));
    }

    std::vector<float> expected (input.size()), output (input.size());
    std::uint64_t position = 0;
    std::uint64_t callsWhileLoading = 0;

    for (const auto n : callLengths (input.size(), 0, 3 * headSize))
    {
        if (position <= loadAt && loadAt < position + n)
        {
            ASSERT_TRUE (atOnce.updateIr (newIr.data(), zeros.data(), newLength));
            ASSERT_TRUE (incremental.beginUpdateIr (newIr.data(), zeros.data(), newLength));
        }

        if (incremental.isUpdatingIr())
        {
            incremental.continueUpdateIr (budget);
            ++callsWhileLoading;
        }

        atOnce.process (input.data() + position, expected.data() + position, n);
        incremental.process (input.data() + position, output.data() + position, n);
        position += n;
    }

    EXPECT_TRUE (bitIdentical (output, expected));
    EXPECT_FALSE (incremental.isUpdatingIr());

    if (silentHistory)
    {
        EXPECT_GT (callsWhileLoading, 2u);
    }
}

INSTANTIATE_TEST_SUITE_P (
    Table, TwoStageIncrementalLoad,
    ::testing::Values (IncrementalCase { 64, 512, 3000, 5000, 1, true },       // longer, one segment per call
                       IncrementalCase { 64, 512, 5000, 300, 1, true },        // shorter than a tail block
                       IncrementalCase { 64, 512, 5000, 900, 1024, true },     // ends in the first tail stage
                       IncrementalCase { 64, 512, 900, 5000, 0, true },        // from a short response
                       IncrementalCase { 128, 512, 4000, 6000, 1, false },     // input still sounding
                       IncrementalCase { 64, 1024, 20000, 12000, 2048, false },
                       IncrementalCase { 512, 512, 4000, 2500, 1024, true },   // head block = tail block
                       IncrementalCase { 64, 8192, 40000, 60000, 16384, true })); // the product's tail block

TEST (TwoStageFFTConvolver, ABeginDuringALoadAbandonsIt)
{
    const auto first = decayingNoise (5000, 53);
    const auto second = decayingNoise (3500, 54);
    const std::vector<float> zeros (first.size(), 0.0f);
    const auto input = noise (12 * tail, 55);

    TwoStageFFTConvolver atOnce, incremental;
    atOnce.init (head, tail, zeros.data(), zeros.size());
    incremental.init (head, tail, zeros.data(), zeros.size());

    std::vector<float> expected (input.size()), output (input.size());
    std::uint64_t position = 0;
    int call = 0;

    for (const auto n : callLengths (input.size(), 0, 100))
    {
        if (call == 3)
        {
            atOnce.updateIr (first.data(), zeros.data(), first.size());
            incremental.beginUpdateIr (first.data(), zeros.data(), first.size());
        }

        if (call == 6)
        {
            ASSERT_TRUE (incremental.isUpdatingIr());
            atOnce.updateIr (second.data(), zeros.data(), second.size());
            incremental.beginUpdateIr (second.data(), zeros.data(), second.size());
        }

        incremental.continueUpdateIr (1);
        atOnce.process (input.data() + position, expected.data() + position, n);
        incremental.process (input.data() + position, output.data() + position, n);
        position += n;
        ++call;
    }

    EXPECT_TRUE (bitIdentical (output, expected));
}

TEST (TwoStageFFTConvolver, ProcessAndUpdateIrNeitherAllocateNorFree)
{
    const auto ir = decayingNoise (6 * tail, 41);
    const auto other = decayingNoise (200, 42);
    const std::vector<float> zeros (ir.size(), 0.0f);
    const auto input = noise (12 * tail, 43);
    std::vector<float> output (input.size());

    TwoStageFFTConvolver convolver;
    convolver.init (head, tail, ir.data(), ir.size());

    const auto calls = callLengths (input.size(), 0, 900);
    kx260::test::AllocationCounter counter;
    std::uint64_t position = 0;

    for (auto n : calls)
    {
        if (position > 4 * tail && position < 4 * tail + 900)
            convolver.updateIr (other.data(), zeros.data(), other.size());

        if (position > 8 * tail && position < 8 * tail + 900)
            convolver.beginUpdateIr (ir.data(), zeros.data(), ir.size());

        convolver.continueUpdateIr (2 * head);

        convolver.process (input.data() + position, output.data() + position, n);
        position += n;
    }

    const auto allocations = counter.allocations();
    const auto frees = counter.frees();
    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (frees, 0u);
}

TEST (TwoStageFFTConvolver, APairThatSharesSpectraGivesTheOutputOfTwoOfTheirOwn)
{
    // The pair gets other input in calls of other lengths, and the follower pauses, so that the two run out of
    // step: loads begin while either one's last tail stage has spread work pending, and either one's new tail
    // block comes first. Each load is begun, continued by a small budget and finished as the engine does it.
    constexpr std::uint64_t tailBlock = 1024;
    const std::vector<std::vector<float>> responses { decayingNoise (9000, 60), decayingNoise (5200, 61),
                                                      decayingNoise (700, 62), decayingNoise (8100, 63) };
    const std::vector<float> zeros (9000, 0.0f);
    const auto input0 = noise (40 * tailBlock, 64);
    const auto input1 = noise (40 * tailBlock, 65);

    TwoStageFFTConvolver own0, own1, owner, follower;

    for (auto* convolver : { &own0, &own1, &owner, &follower })
        ASSERT_TRUE (convolver->init (head, tailBlock, zeros.data(), zeros.size()));

    follower.shareResponseOf (owner);

    const auto calls0 = callLengths (input0.size(), 0, 150);
    const auto calls1 = callLengths (input1.size(), 0, 230);
    std::vector<float> expected0 (input0.size()), expected1 (input1.size());
    std::vector<float> output0 (input0.size()), output1 (input1.size());
    std::uint64_t position0 = 0, position1 = 0;
    std::size_t next1 = 0;

    for (std::size_t call = 0; call < calls0.size(); ++call)
    {
        if (call % 53 == 1)
        {
            const auto& ir = responses[(call / 53) % responses.size()];

            for (auto* convolver : { &own0, &own1, &owner, &follower })
                ASSERT_TRUE (convolver->beginUpdateIr (ir.data(), zeros.data(), ir.size()));
        }

        if (call % 53 == 40)
            for (auto* convolver : { &owner, &follower })
                convolver->finishUpdateIr();

        for (auto* convolver : { &owner, &follower })
            convolver->continueUpdateIr (head);

        const auto n0 = calls0[call];
        own0.process (input0.data() + position0, expected0.data() + position0, n0);
        owner.process (input0.data() + position0, output0.data() + position0, n0);
        position0 += n0;

        // The follower rests for a while now and then, and otherwise takes one call of its own per call.
        if ((call / 29) % 4 != 3 && next1 < calls1.size() && position1 + calls1[next1] <= position0 + 2 * tailBlock)
        {
            const auto n1 = calls1[next1++];
            own1.process (input1.data() + position1, expected1.data() + position1, n1);
            follower.process (input1.data() + position1, output1.data() + position1, n1);
            position1 += n1;
        }
    }

    EXPECT_GT (position1, 20 * tailBlock);
    EXPECT_TRUE (bitIdentical (output0, expected0));
    EXPECT_TRUE (bitIdentical (output1, expected1));
}

// Calls of the engine's 64 samples, and of random lengths up to 150 (several head blocks, parts of blocks).
class TwoStagePair : public ::testing::TestWithParam<std::uint64_t>
{
};

TEST_P (TwoStagePair, ProcessPairGivesTheOutputOfTwoCallsInAndOutOfStep)
{
    // A pair that shares spectra runs through processPair while in step and out of step: now and then one of the
    // two runs 37 samples alone, so that the two are at different points of their blocks until the other does
    // the same. The second input is silent at first (the rings' silent blocks differ) and both are silent at the
    // end; loads begin and are finished as the engine does them.
    constexpr std::uint64_t tailBlock = 1024;
    constexpr std::uint64_t lag = 37;
    const std::vector<std::vector<float>> responses { decayingNoise (9000, 70), decayingNoise (700, 71),
                                                      decayingNoise (8100, 72) };
    const std::vector<float> zeros (9000, 0.0f);
    const auto length = 48 * tailBlock;
    auto input0 = noise (length, 73);
    auto input1 = noise (length, 74);
    std::fill_n (input1.begin(), 6 * tailBlock, 0.0f);
    std::fill (input0.end() - 12 * tailBlock, input0.end(), 0.0f);
    std::fill (input1.end() - 12 * tailBlock, input1.end(), 0.0f);

    TwoStageFFTConvolver own0, own1, owner, follower;

    for (auto* convolver : { &own0, &own1, &owner, &follower })
        ASSERT_TRUE (convolver->init (head, tailBlock, zeros.data(), zeros.size()));

    follower.shareResponseOf (owner);

    std::vector<float> expected0 (length), expected1 (length);
    std::vector<float> output0 (length), output1 (length);
    std::uint64_t position0 = 0, position1 = 0;
    const auto calls = callLengths (length - 30 * lag, GetParam(), 150); // room for the runs alone

    const auto run = [&] (TwoStageFFTConvolver& own, TwoStageFFTConvolver& shared, const std::vector<float>& input,
                          std::vector<float>& expected, std::vector<float>& output, std::uint64_t& position,
                          std::uint64_t n) {
        own.process (input.data() + position, expected.data() + position, n);
        shared.process (input.data() + position, output.data() + position, n);
        position += n;
    };

    for (std::size_t call = 0; call < calls.size(); ++call)
    {
        if (call % 97 == 5)
        {
            const auto& ir = responses[(call / 97) % responses.size()];

            for (auto* convolver : { &own0, &own1, &owner, &follower })
                ASSERT_TRUE (convolver->beginUpdateIr (ir.data(), zeros.data(), ir.size()));
        }

        if (call % 97 == 60)
            for (auto* convolver : { &owner, &follower })
                convolver->finishUpdateIr();

        for (auto* convolver : { &owner, &follower })
            convolver->continueUpdateIr (head);

        // Out of step: the owner ahead from call 20 of every 40, the follower catching up at call 0.
        if (call % 40 == 20)
            run (own0, owner, input0, expected0, output0, position0, lag);
        else if (call % 40 == 0 && position0 > position1)
            run (own1, follower, input1, expected1, output1, position1, lag);

        const auto n = calls[call];
        own0.process (input0.data() + position0, expected0.data() + position0, n);
        own1.process (input1.data() + position1, expected1.data() + position1, n);
        TwoStageFFTConvolver::processPair (owner, follower, input0.data() + position0, input1.data() + position1,
                                           output0.data() + position0, output1.data() + position1, n);
        position0 += n;
        position1 += n;
    }

    ASSERT_LE (position0, length);
    EXPECT_TRUE (bitIdentical (output0, expected0));
    EXPECT_TRUE (bitIdentical (output1, expected1));
}

INSTANTIATE_TEST_SUITE_P (CallLengths, TwoStagePair, ::testing::Values (64, 0));
