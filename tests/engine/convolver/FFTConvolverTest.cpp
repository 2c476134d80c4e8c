/*
 * Tests the single-stage partitioned convolver against two references: the direct convolution in
 * double precision, within a tolerance, and a plain partitioned convolver that skips no work, bit
 * for bit. Most tests load a seeded response, feed seeded noise through process in calls of chosen
 * lengths and compare the collected output. Others replace the response mid-stream, where block
 * borders and the input history held inside the convolver decide which samples can be compared.
 * The allocation tests count what init, process, updateIr and reset do to the heap.
 */
#include "AllocationCounter.h"
#include "ConvolutionReference.h"
#include "PlainPartitionedConvolver.h"
#include "ProductPaths.h"
#include "convolver/FFTConvolver.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

using fftconvolver::FFTConvolver;
using kx260::test::callLengths;
using kx260::test::decayingNoise;
using kx260::test::indicesBetween;
using kx260::test::noise;
using kx260::test::relativeError;
using kx260::test::render;

namespace
{
/** A response of segments of partition samples: 'x' a segment of noise, '0' one of zeros. The last one is shorter. */
std::vector<float> segmentedResponse (const std::string& pattern, std::uint64_t partition)
{
    // The last segment is cut by a third of a partition: five segments of 64 give 320 - 21 = 299
    // samples, the last segment holding 43.
    auto ir = decayingNoise (pattern.size() * partition - partition / 3, 5);

    // The end of a zeroed segment is clamped to the response, because the last one is short: in
    // four segments of 64 it runs from 192 to 235, not 256.
    for (std::uint64_t j = 0; j < pattern.size(); ++j)
        if (pattern[j] == '0')
            std::fill (ir.begin() + static_cast<long> (j * partition),
                       ir.begin() + static_cast<long> (std::min<std::uint64_t> ((j + 1) * partition, ir.size())), 0.0f);

    return ir;
}

/** Noise with silent stretches: longer than the ring of a response of a few segments, shorter than a block, at the
    end; the stretches do not fall on partition borders. */
std::vector<float> noiseWithSilences()
{
    auto input = noise (3000, 6);

    // With partitions of 64 the first stretch covers 18 whole blocks, from sample 704 to 1855, so
    // a ring of five segments holds nothing but silence for a while. The second lies inside the
    // block that starts at 1984, and the third runs to the end of the input.
    for (auto [first, end] : { std::pair { 700, 1900 }, std::pair { 2000, 2030 }, std::pair { 2900, 3000 } })
        std::fill (input.begin() + first, input.begin() + end, 0.0f);

    return input;
}
} // namespace

// blockSize, irLength, callLength (0: a random mix)
using ConvolverCase = std::tuple<std::uint64_t, std::uint64_t, std::uint64_t>;

class FFTConvolverAccuracy : public ::testing::TestWithParam<ConvolverCase>
{
};

TEST_P (FFTConvolverAccuracy, MatchesTheDirectConvolution)
{
    const auto [blockSize, irLength, callLength] = GetParam();
    const auto ir = decayingNoise (irLength, 1);
    // The input outlasts the response by 1500 samples, so output is also checked where the whole
    // response takes part.
    const auto input = noise (irLength + 1500, 2);

    FFTConvolver convolver;
    ASSERT_TRUE (convolver.init (blockSize, ir.data(), ir.size()));

    const auto calls = callLengths (input.size(), callLength);
    const auto output = render (convolver, input, calls);

    // The tolerance is relative to the peak of the direct result; the convolver works in single
    // precision and cannot match the double sum exactly.
    EXPECT_LE (relativeError (output, input, ir, indicesBetween (0, input.size())), 1e-5);
}

// Response lengths 128 and 129 lie on both sides of a partition border: block size 100 becomes
// 128, which gives one segment for the first and two for the second.
INSTANTIATE_TEST_SUITE_P (Table, FFTConvolverAccuracy,
                          ::testing::Combine (::testing::Values (1, 64, 100),
                                              ::testing::Values (1, 100, 128, 129, 1000),
                                              ::testing::Values (1, 37, 128, 300, 0)));

TEST (FFTConvolver, RoundsTheBlockSizeUpToAPowerOfTwo)
{
    const std::vector<float> ir (500, 0.5f);
    FFTConvolver convolver;

    // 100 rounds up to 128, the transform is twice that, its bins are 256 / 2 + 1 = 129, and 500
    // samples fill 3.9 partitions, hence 4 segments.
    ASSERT_TRUE (convolver.init (100, ir.data(), ir.size()));
    EXPECT_EQ (convolver.getPartitionSize(), 128u);
    EXPECT_EQ (convolver.getTransformSize(), 256u);
    EXPECT_EQ (convolver.getBinCount(), 129u);
    EXPECT_EQ (convolver.getSegmentCount(), 4u);

    // A second init on the same object must replace the sizes of the first. 1 is already a power
    // of two and is the smallest partition.
    ASSERT_TRUE (convolver.init (1, ir.data(), ir.size()));
    EXPECT_EQ (convolver.getPartitionSize(), 1u);
    EXPECT_EQ (convolver.getTransformSize(), 2u);

    EXPECT_FALSE (convolver.init (0, ir.data(), ir.size()));
}

TEST (FFTConvolver, AnEmptyResponseGivesSilence)
{
    FFTConvolver convolver;
    // A null response of length 0 is a valid init, and process must still write its output.
    ASSERT_TRUE (convolver.init (64, nullptr, 0));

    const auto input = noise (300, 4);
    const auto output = render (convolver, input, callLengths (input.size(), 0, 100));
    EXPECT_EQ (std::count (output.begin(), output.end(), 0.0f), 300);
}

TEST (FFTConvolver, AUnitImpulseGivesTheInputBack)
{
    const std::vector<float> impulse { 1.0f };
    const auto input = noise (2000, 5);

    for (std::uint64_t callLength : { 1, 64, 300, 0 })
    {
        // A fresh convolver for each call length keeps the history of one run out of the next.
        FFTConvolver convolver;
        ASSERT_TRUE (convolver.init (64, impulse.data(), impulse.size()));
        const auto output = render (convolver, input, callLengths (input.size(), callLength));

        // Comparing equal indices also checks that the convolver adds no delay, even when a call
        // ends in the middle of a block.
        for (std::uint64_t i = 0; i < input.size(); ++i)
            ASSERT_NEAR (output[i], input[i], 1e-6f) << "calls of " << callLength << ", sample " << i;
    }
}

TEST (FFTConvolver, WorksInPlace)
{
    const auto ir = decayingNoise (700, 6);
    const auto input = noise (3000, 7);
    const auto calls = callLengths (input.size(), 0, 300);

    FFTConvolver separate, inPlace;
    separate.init (128, ir.data(), ir.size());
    inPlace.init (128, ir.data(), ir.size());

    const auto expected = render (separate, input, calls);
    auto buffer = input;
    std::uint64_t position = 0;

    for (auto n : calls)
    {
        // Input and output are the same memory, so process must have taken in the samples of a
        // block before it writes over them.
        inPlace.process (buffer.data() + position, buffer.data() + position, n);
        position += n;
    }

    // Both convolvers get identical calls and so do identical arithmetic; the comparison can be
    // exact.
    EXPECT_EQ (buffer, expected);
}

TEST (FFTConvolver, UpdateIrLoadsEveryLengthUpToTheSegmentsThatInitMade)
{
    // 1000 zeros in partitions of 256 make 4 segments. A response of 900 again uses 4, the last built from its
    // final 132 samples; one of 300 uses 2. Updates fall on block boundaries; one block later, once the overlap
    // that the old response left has been added, the output is the convolution of the whole input with the new one.
    const std::vector<float> zeros (1000, 0.0f);
    // 900 = 3 x 256 + 132 and 300 = 256 + 44, so both lengths end in a partly filled segment.
    const auto long900 = decayingNoise (900, 8);
    const auto short300 = decayingNoise (300, 9);
    const auto input = noise (4096, 10);

    FFTConvolver convolver;
    ASSERT_TRUE (convolver.init (256, zeros.data(), zeros.size()));
    ASSERT_EQ (convolver.getSegmentCount(), 4u);

    std::vector<float> output (input.size());
    auto run = [&] (std::uint64_t from, std::uint64_t to)
    {
        // The list of lengths is built once, before from starts to move, so advancing from inside
        // the loop does not change how many samples are run.
        for (const auto n : callLengths (to - from, 0, 200))
        {
            convolver.process (input.data() + from, output.data() + from, n);
            from += n;
        }
    };

    // 1024 samples are 4 whole blocks, which puts the first update on a block border; the later
    // runs have the same length for the same reason.
    run (0, 1024);
    EXPECT_EQ (std::count (output.begin(), output.begin() + 1024, 0.0f), 1024);

    ASSERT_TRUE (convolver.updateIr (long900.data(), long900.size()));
    EXPECT_EQ (convolver.getSegmentCount(), 4u);
    run (1024, 2048);
    // The first 256 samples after the update still contain the old response's overlap and are left
    // out.
    EXPECT_LE (relativeError (output, input, long900, indicesBetween (1024 + 256, 2048)), 1e-5);

    ASSERT_TRUE (convolver.updateIr (short300.data(), short300.size()));
    // The segment count follows the loaded response, while the room that init made remains for
    // longer ones.
    EXPECT_EQ (convolver.getSegmentCount(), 2u);
    run (2048, 3072);
    EXPECT_LE (relativeError (output, input, short300, indicesBetween (2048 + 256, 3072)), 1e-5);

    // Lengthening again must find the input history in order, although only 2 segments ran for a while.
    ASSERT_TRUE (convolver.updateIr (long900.data(), long900.size()));
    // The first sample checked after this run, 3328, reaches back to 2429 with a response of 900.
    // That input arrived while 2 segments were in use, so its spectra must have been kept beyond
    // those two.
    run (3072, 4096);
    EXPECT_LE (relativeError (output, input, long900, indicesBetween (3072 + 256, 4096)), 1e-5);
}

TEST (FFTConvolver, UpdateIrWithNothingSilencesUntilTheNextUpdate)
{
    // While silent the convolver takes no input; loaded again with the same response it goes on as if the silent
    // stretch had been cut out of the input.
    const auto ir = decayingNoise (600, 11);
    const auto input = noise (3000, 12);

    FFTConvolver convolver;
    convolver.init (128, ir.data(), ir.size());

    // The output is filled with ones, so the zeros counted below must have been written by
    // process.
    std::vector<float> output (input.size(), 1.0f);
    // 1024 samples are 8 blocks of 128, so the response is removed on a block border.
    convolver.process (input.data(), output.data(), 1024);

    ASSERT_TRUE (convolver.updateIr (nullptr, 0));
    // 500 is no multiple of 128. If silent calls moved the position within the block, the resumed
    // output would no longer fit the spliced input.
    convolver.process (input.data() + 1024, output.data() + 1024, 500);
    EXPECT_EQ (std::count (output.begin() + 1024, output.begin() + 1524, 0.0f), 500);

    ASSERT_TRUE (convolver.updateIr (ir.data(), ir.size()));
    convolver.process (input.data() + 1524, output.data() + 1524, 1476);

    // The reference input leaves out samples 1024 to 1523, and the output is joined in the same
    // way, giving 2500 samples each.
    std::vector<float> spliced (input.begin(), input.begin() + 1024);
    spliced.insert (spliced.end(), input.begin() + 1524, input.end());
    std::vector<float> resumed (output.begin(), output.begin() + 1024);
    resumed.insert (resumed.end(), output.begin() + 1524, output.end());
    // The check runs across the join, so it also requires that the overlap and history from before
    // the silence survive it.
    EXPECT_LE (relativeError (resumed, spliced, ir, indicesBetween (0, spliced.size())), 1e-5);
}

TEST (FFTConvolver, UpdateIrBeyondTheSegmentsThatInitMadeIsRefused)
{
    const auto ir = decayingNoise (500, 13);
    const auto longer = decayingNoise (600, 14);

    FFTConvolver convolver;
    // Before init there are no segments, so even a short response is refused.
    EXPECT_FALSE (convolver.updateIr (ir.data(), ir.size()));

    convolver.init (128, ir.data(), ir.size());
    // Whole segments set the limit, not the length given to init: 500 samples make 4 segments of
    // 128, which hold 512, while 513 would need a fifth.
    EXPECT_TRUE (convolver.updateIr (longer.data(), 512));
    EXPECT_FALSE (convolver.updateIr (longer.data(), 513));
    // The refused update must leave the count of the last accepted one.
    EXPECT_EQ (convolver.getSegmentCount(), 4u);
}

TEST (FFTConvolver, ProcessOfNoSamplesChangesNothing)
{
    const auto ir = decayingNoise (400, 15);
    const auto input = noise (1000, 16);

    FFTConvolver plain, interrupted;
    plain.init (64, ir.data(), ir.size());
    interrupted.init (64, ir.data(), ir.size());

    // The first call ends inside a block, 100 = 64 + 36, so the empty call meets a partly filled
    // block.
    const auto expected = render (plain, input, { 100, 900 });
    std::vector<float> output (input.size());
    interrupted.process (input.data(), output.data(), 100);
    interrupted.process (input.data() + 100, output.data() + 100, 0);
    interrupted.process (input.data() + 100, output.data() + 100, 900);

    EXPECT_EQ (output, expected);
}

TEST (FFTConvolver, ResetReleasesEverythingThatInitMade)
{
    const auto ir = decayingNoise (1000, 17);
    FFTConvolver convolver;
    std::size_t kept = 0;

    // FFTW keeps its wisdom for the process once it has planned a size: plan it once before counting.
    convolver.init (64, ir.data(), ir.size());
    convolver.reset();

    {
        kx260::test::AllocationCounter counter;
        convolver.init (64, ir.data(), ir.size());
        // Allocations less frees is the number of blocks that init still holds, without its
        // temporary ones.
        kept = counter.allocations() - counter.frees();
    }

    // A shorter response uses fewer segments, yet reset must still release the ones that init
    // made.
    convolver.updateIr (ir.data(), 100);
    // This counter starts right before reset, so its counts belong to reset alone.
    kx260::test::AllocationCounter counter;
    convolver.reset();

    EXPECT_GT (kept, 0u);
    EXPECT_EQ (counter.frees(), kept);
    EXPECT_EQ (counter.allocations(), 0u);
    EXPECT_EQ (convolver.getSegmentCapacity(), 0u);
}

TEST (FFTConvolver, ProcessAndUpdateIrNeitherAllocateNorFree)
{
    const auto ir = decayingNoise (3000, 18);
    const auto other = decayingNoise (1500, 19);
    const auto input = noise (8000, 20);
    std::vector<float> output (input.size());

    FFTConvolver convolver;
    convolver.init (128, ir.data(), ir.size());

    // The call lengths and the output are allocated before the counter starts, which keeps them
    // out of its counts.
    const auto calls = callLengths (input.size(), 0, 500);
    kx260::test::AllocationCounter counter;
    std::uint64_t position = 0;

    for (auto n : calls)
    {
        // Calls are at most 500 samples long, and more than one can start in this window; the
        // update is then repeated, at positions that need not be block borders.
        if (position > 3000 && position < 3500)
            convolver.updateIr (other.data(), other.size());

        convolver.process (input.data() + position, output.data() + position, n);
        position += n;
    }

    convolver.updateIr (ir.data(), ir.size());
    convolver.updateIr (nullptr, 0);

    // The counts are read before the checks, so that whatever the checks themselves allocate is
    // not included.
    const auto allocations = counter.allocations();
    const auto frees = counter.frees();
    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (frees, 0u);
}

// response pattern (segments of 64 samples), call length (0: a random mix)
class FFTConvolverSilence : public ::testing::TestWithParam<std::tuple<std::string, std::uint64_t>>
{
};

TEST_P (FFTConvolverSilence, LeavesOutTheWorkOnSilenceBitForBit)
{
    const auto [pattern, callLength] = GetParam();
    constexpr std::uint64_t partition = 64;
    const auto ir = segmentedResponse (pattern, partition);
    const auto input = noiseWithSilences();

    for (auto path : kx260::test::supportedProductPaths())
    {
        SCOPED_TRACE (fftconvolver::getProductPathName (path));
        kx260::test::ScopedProductPath forced (path);

        // The reference uses whole transforms here, as process does, and runs its products on the
        // forced path too.
        kx260::test::PlainPartitionedConvolver plain (partition, ir, false);
        FFTConvolver convolver;
        ASSERT_TRUE (convolver.init (partition, ir.data(), ir.size()));

        const auto calls = callLengths (input.size(), callLength, 150);
        // Both must get the same calls: a partly filled block is transformed again in each call,
        // so another division of the input would round differently.
        EXPECT_EQ (kx260::test::bitsOf (render (convolver, input, calls)),
                   kx260::test::bitsOf (render (plain, input, calls)));
    }
}

TEST_P (FFTConvolverSilence, LeavesOutTheWorkOnSilenceBitForBitInPartitionSteps)
{
    const auto pattern = std::get<0> (GetParam());
    constexpr std::uint64_t partition = 64;
    const auto ir = segmentedResponse (pattern, partition);
    const auto input = noiseWithSilences();
    // 3000 / 64 gives 46 whole partitions, 2944 samples; the remaining 56 are left out because a
    // step run takes whole partitions.
    const std::vector<std::uint64_t> partitions (input.size() / partition, partition);

    for (auto path : kx260::test::supportedProductPaths())
    {
        SCOPED_TRACE (fftconvolver::getProductPathName (path));
        kx260::test::ScopedProductPath forced (path);

        kx260::test::PlainPartitionedConvolver plain (partition, ir, true);
        FFTConvolver convolver;
        ASSERT_TRUE (convolver.init (partition, ir.data(), ir.size()));
        // The stepped transforms are prepared after init, once the transform size is known, and
        // before the first runStep.
        convolver.prepareSteps();

        std::vector<float> stepped (partitions.size() * partition);

        // The steps of one partition run in rising order on the same input and output block, and
        // are finished before the next partition begins.
        for (std::uint64_t b = 0; b < partitions.size(); ++b)
            for (std::uint64_t step = 0; step < convolver.getStepCount(); ++step)
                convolver.runStep (step, input.data() + b * partition, stepped.data() + b * partition);

        const std::vector<float> whole (input.begin(), input.begin() + static_cast<long> (stepped.size()));
        EXPECT_EQ (kx260::test::bitsOf (stepped), kx260::test::bitsOf (render (plain, whole, partitions)));
    }
}

// The patterns put silence at the places that matter: in the first segment, which meets the newest
// input, in the middle, at the end, and everywhere. A single x leaves no older segments to sum.
INSTANTIATE_TEST_SUITE_P (Table, FFTConvolverSilence,
                          ::testing::Combine (::testing::Values ("xxxxx", "x0xx0", "0xxx", "x", "0000"),
                                              ::testing::Values (1, 37, 64, 0)));
