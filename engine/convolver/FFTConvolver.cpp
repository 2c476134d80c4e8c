#include "FFTConvolver.h"

#include "Arithmetic.h"
#include "PowerOfTwo.h"

#include <algorithm>

namespace fftconvolver
{
namespace
{
std::uint64_t segmentsFor (std::uint64_t irLength, std::uint64_t partitionSize) noexcept
{
    return (irLength + partitionSize - 1) / partitionSize;
}

bool isSilent (const float* samples, std::uint64_t count) noexcept
{
    return std::all_of (samples, samples + count, [] (float x) { return x == 0.0f; });
}
} // namespace

FFTConvolver::~FFTConvolver() { reset(); }

bool FFTConvolver::init (std::uint64_t blockSize, const float* ir, std::uint64_t irLength)
{
    reset();

    if (blockSize == 0)
        return false;

    if (irLength == 0)
        return true;

    partitionSize = nextPowerOfTwo (blockSize);
    transformSize = 2 * partitionSize;
    segmentCount = segmentsFor (irLength, partitionSize);
    binCount = RealFFT::binCount (transformSize);

    transform.init (transformSize);
    transformBuffer.resize (transformSize);
    segmentBuffer.resize (transformSize);

    inputSpectra.resize (segmentCount);
    responseSpectra.resize (segmentCount);

    for (std::uint64_t j = 0; j < segmentCount; ++j)
    {
        inputSpectra[j].resize (binCount);
        responseSpectra[j].resize (binCount);
    }

    // The input spectra start as zeros.
    inputSilent.resize (segmentCount);
    std::fill_n (inputSilent.data(), segmentCount, std::uint8_t { 1 });
    segmentLoaded.resize (segmentCount);
    segmentSilent.resize (segmentCount);
    productTerms.resize (segmentCount);
    responseData.resize (segmentCount);
    inputData.resize (segmentCount);

    for (std::uint64_t j = 0; j < segmentCount; ++j)
    {
        responseData[j] = { responseSpectra[j].real.data(), responseSpectra[j].imag.data() };
        inputData[j] = { inputSpectra[j].real.data(), inputSpectra[j].imag.data() };
    }
    beginUpdateIr (ir, irLength);
    finishUpdateIr();

    olderSum.resize (binCount);
    spectrumSum.resize (binCount);
    overlapBuffer.resize (partitionSize);
    inputBlock.resize (partitionSize);
    inputFill = 0;
    currentSegment = 0;
    blockHasSignal = false;
    olderSumIsZero = true;
    spectrumIsZero = true;
    return true;
}

bool FFTConvolver::updateIr (const float* ir, std::uint64_t irLength) noexcept
{
    if (! beginUpdateIr (ir, irLength))
        return false;

    finishUpdateIr();
    return true;
}

bool FFTConvolver::beginUpdateIr (const float* ir, std::uint64_t irLength) noexcept
{
    if (partitionSize == 0 || segmentsFor (irLength, partitionSize) > getSegmentCapacity())
        return false;

    segmentCount = segmentsFor (irLength, partitionSize);

    if (responseOwner != this)
        return true;

    loadSource = ir;
    loadLength = irLength;
    nextSegmentToLoad = 0;
    segmentLoaded.setZero();
    return true;
}

bool FFTConvolver::loadNextSegment() noexcept
{
    if (! isUpdatingIr())
        return false;

    auto& owner = responses();
    owner.loadSegment (owner.nextSegmentToLoad);
    return true;
}

void FFTConvolver::finishUpdateIr() noexcept
{
    while (loadNextSegment())
        ;
}

void FFTConvolver::loadSegment (std::uint64_t j) noexcept
{
    // In a buffer of its own: between the partition steps transformBuffer holds the block being transformed.
    const auto start = j * partitionSize;
    const auto count = std::min (loadLength - start, partitionSize);
    const float* segment = loadSource + start;

    // A silent segment's spectrum is zero: no transform, and no product with it (an engine builds its idle
    // convolvers from zeros, and most responses end before the segments that init made).
    segmentSilent[j] = isSilent (segment, count) ? 1 : 0;

    if (segmentSilent[j] == 0)
    {
        std::copy_n (segment, count, segmentBuffer.data());
        std::fill (segmentBuffer.data() + count, segmentBuffer.data() + transformSize, 0.0f);
        transform.forward (segmentBuffer.data(), responseSpectra[j].real.data(), responseSpectra[j].imag.data());
    }

    segmentLoaded[j] = 1;

    while (nextSegmentToLoad < segmentCount && segmentLoaded[nextSegmentToLoad] != 0)
        ++nextSegmentToLoad;
}

void FFTConvolver::markInputBlock (bool silent) noexcept { inputSilent[currentSegment] = silent ? 1 : 0; }

void FFTConvolver::process (const float* input, float* output, std::uint64_t length) noexcept
{
    if (segmentCount == 0)
    {
        std::fill_n (output, length, 0.0f);
        return;
    }

    for (std::uint64_t processed = 0; processed < length;)
    {
        const auto chunk = collectInput (input + processed, length - processed);

        if (chunk.startsBlock)
            formOlderSum();

        finishChunk (chunk, output + processed);
        processed += chunk.length;
    }
}

void FFTConvolver::processPair (FFTConvolver& a, FFTConvolver& b, const float* inputA, const float* inputB,
                                float* outputA, float* outputB, std::uint64_t length) noexcept
{
    if (a.segmentCount == 0 || b.segmentCount == 0 || a.partitionSize != b.partitionSize
        || a.inputFill != b.inputFill)
    {
        a.process (inputA, outputA, length);
        b.process (inputB, outputB, length);
        return;
    }

    for (std::uint64_t processed = 0; processed < length;)
    {
        const auto chunkA = a.collectInput (inputA + processed, length - processed);
        const auto chunkB = b.collectInput (inputB + processed, length - processed);

        if (chunkA.startsBlock)
            formOlderSums (a, b);

        a.finishChunk (chunkA, outputA + processed);
        b.finishChunk (chunkB, outputB + processed);
        processed += chunkA.length;
    }
}

FFTConvolver::Chunk FFTConvolver::collectInput (const float* input, std::uint64_t length) noexcept
{
    const Chunk chunk { std::min (length, partitionSize - inputFill), inputFill, inputFill == 0 };

    std::copy_n (input, chunk.length, inputBlock.data() + chunk.offset);
    blockHasSignal = blockHasSignal || ! isSilent (input, chunk.length);

    // The spectrum of a silent block is never read: its products are left out, here and in later blocks.
    if (blockHasSignal)
        transformInput (inputBlock.data());

    return chunk;
}

void FFTConvolver::finishChunk (const Chunk& chunk, float* output) noexcept
{
    completeSpectrum (blockHasSignal);
    renderOutput (output, chunk.offset, chunk.length);

    inputFill += chunk.length;

    if (inputFill == partitionSize)
    {
        markInputBlock (! blockHasSignal);
        inputBlock.setZero();
        inputFill = 0;
        blockHasSignal = false;
        advanceBlock();
    }
}

// Needs the transformSize set by init, and init's reset clears the stepped transform, so call this
// after each init and before runStep.
void FFTConvolver::prepareSteps() { steppedTransform.init (transformSize); }

// Steps, with S = segmentCount: 0, 1 the forward half transforms; 2 their join (and olderSum cleared); 3 ... S + 1
// the products with segments 1 ... S - 1; S + 2 the product with segment 0; S + 3 the split of the spectrum;
// S + 4, S + 5 the inverse half transforms; S + 6 the join of the halves and the overlap-add.
std::uint64_t FFTConvolver::getStepWeight (std::uint64_t step) const noexcept
{
    // In half products of two spectra, as measured on the tail stage of 2 x 8192 points (bench/ConvolverBench.cpp,
    // StepCost): a half transform costs about three products, a pass that joins or splits about one and a half.
    constexpr std::uint64_t halfTransform = 6;
    constexpr std::uint64_t pass = 3;
    constexpr std::uint64_t product = 2;

    // One block weighs 33 + 2 S in total, for example 41 with S = 4.
    if (step <= 1 || step == segmentCount + 4 || step == segmentCount + 5)
        return halfTransform;

    if (step == 2 || step == segmentCount + 3 || step == segmentCount + 6)
        return pass;

    return product;
}

void FFTConvolver::runStep (std::uint64_t step, const float* input, float* output) noexcept
{
    // The transforms of a silent input block and of a zero spectrum are left out, as in process; the steps keep
    // their places, so the schedule does not depend on the signal.
    const bool newestSilent = inputSilent[currentSegment] != 0;

    if (step == 0)
    {
        markInputBlock (isSilent (input, partitionSize));

        if (! inputSilent[currentSegment])
        {
            std::copy_n (input, partitionSize, transformBuffer.data());
            std::fill (transformBuffer.data() + partitionSize, transformBuffer.data() + transformSize, 0.0f);
            steppedTransform.forwardEven (transformBuffer.data());
        }
    }
    else if (step == 1)
    {
        if (! newestSilent)
            steppedTransform.forwardOdd (transformBuffer.data());
    }
    else if (step == 2)
    {
        if (! newestSilent)
        {
            auto& newest = inputSpectra[currentSegment];
            steppedTransform.forwardCombine (newest.real.data(), newest.imag.data());
        }

        olderSum.setZero();
        olderSumIsZero = true;
    }
    else if (step < segmentCount + 2)
    {
        accumulateOlderSegments (step - 2, step - 1);
    }
    else if (step == segmentCount + 2)
    {
        completeSpectrum (! newestSilent);
    }
    else if (step == segmentCount + 3)
    {
        if (! spectrumIsZero)
            steppedTransform.inverseSplit (spectrumSum.real.data(), spectrumSum.imag.data());
    }
    else if (step == segmentCount + 4)
    {
        if (! spectrumIsZero)
            steppedTransform.inverseEven();
    }
    else if (step == segmentCount + 5)
    {
        if (! spectrumIsZero)
            steppedTransform.inverseOdd();
    }
    else
    {
        if (spectrumIsZero)
            std::fill_n (transformBuffer.data(), transformSize, 0.0f);
        else
            steppedTransform.inverseInterleave (transformBuffer.data());

        sum (output, transformBuffer.data(), overlapBuffer.data(), partitionSize);
        advanceBlock();
    }
}

std::size_t FFTConvolver::gatherOlderTerms (std::uint64_t first, std::uint64_t end) noexcept
{
    // The ring runs modulo the number of input spectra that init made, not modulo segmentCount, so that after an
    // updateIr that changes the segment count the ring still holds the input blocks in order, newest at
    // currentSegment.
    //
    // A product with a silent input block or a silent segment is zero and is left out: the sums start at +0, and
    // adding a zero to a sum that starts at +0 never changes its bits (it cannot become -0), so the output is bit for
    // bit that of forming every product.
    const auto ring = inputRing();
    auto& r = responses();
    std::size_t termCount = 0;
    auto block = (first + ring.newest) % ring.size;

    for (auto j = first; j < end; ++j, block = block + 1 < ring.size ? block + 1 : 0)
    {
        if (ring.silent[block] != 0)
            continue;

        if (r.segmentLoaded[j] == 0)
            r.loadSegment (j);

        if (r.segmentSilent[j] != 0)
            continue;

        const auto h = r.responseData[j];
        const auto x = ring.spectra[block];
        productTerms[termCount++] = { h.real, h.imag, x.real, x.imag };
    }

    return termCount;
}

void FFTConvolver::accumulateOlderSegments (std::uint64_t first, std::uint64_t end) noexcept
{
    const auto termCount = gatherOlderTerms (first, end);
    complexMultiplyAccumulate (olderSum, productTerms.data(), termCount);
    olderSumIsZero = olderSumIsZero && termCount == 0;
}

void FFTConvolver::formOlderSum() noexcept
{
    olderSum.setZero();
    olderSumIsZero = true;
    accumulateOlderSegments (1, segmentCount);
}

void FFTConvolver::formOlderSums (FFTConvolver& a, FFTConvolver& b) noexcept
{
    // One pass for both where their products pair up, each term of one with the same response segment as the
    // other's: the same sums, with the response read once.
    a.olderSum.setZero();
    b.olderSum.setZero();
    const auto countA = a.gatherOlderTerms (1, a.segmentCount);
    const auto countB = b.gatherOlderTerms (1, b.segmentCount);

    const auto sameResponses = [&] {
        for (std::size_t k = 0; k < countA; ++k)
            if (a.productTerms[k].ar != b.productTerms[k].ar)
                return false;

        return true;
    };

    if (countA == countB && a.binCount == b.binCount && sameResponses())
    {
        complexMultiplyAccumulate (a.olderSum, b.olderSum, a.productTerms.data(), b.productTerms.data(), countA);
    }
    else
    {
        complexMultiplyAccumulate (a.olderSum, a.productTerms.data(), countA);
        complexMultiplyAccumulate (b.olderSum, b.productTerms.data(), countB);
    }

    a.olderSumIsZero = countA == 0;
    b.olderSumIsZero = countB == 0;
}

void FFTConvolver::completeSpectrum (bool newestHasSignal) noexcept
{
    auto& r = responses();

    if (newestHasSignal && r.segmentLoaded[0] == 0)
        r.loadSegment (0);

    const bool newestProduct = newestHasSignal && r.segmentSilent[0] == 0;
    spectrumIsZero = olderSumIsZero && ! newestProduct;

    if (spectrumIsZero)
        return;

    std::copy_n (olderSum.real.data(), binCount, spectrumSum.real.data());
    std::copy_n (olderSum.imag.data(), binCount, spectrumSum.imag.data());

    if (newestProduct)
    {
        const auto ring = inputRing();
        const auto x = ring.spectra[ring.newest];
        const auto h = r.responseData[0];
        const ProductTerm term { x.real, x.imag, h.real, h.imag };
        complexMultiplyAccumulate (spectrumSum, &term, 1);
    }
}

void FFTConvolver::transformInput (const float* block) noexcept
{
    std::copy_n (block, partitionSize, transformBuffer.data());
    std::fill (transformBuffer.data() + partitionSize, transformBuffer.data() + transformSize, 0.0f);

    auto& newest = inputSpectra[currentSegment];
    transform.forward (transformBuffer.data(), newest.real.data(), newest.imag.data());
}

void FFTConvolver::renderOutput (float* output, std::uint64_t offset, std::uint64_t count) noexcept
{
    // The inverse transform of a zero spectrum is zero.
    if (spectrumIsZero)
        std::fill_n (transformBuffer.data(), transformSize, 0.0f);
    else
        transform.inverse (spectrumSum.real.data(), spectrumSum.imag.data(), transformBuffer.data());

    sum (output, transformBuffer.data() + offset, overlapBuffer.data() + offset, count);
}

void FFTConvolver::advanceBlock() noexcept
{
    std::copy_n (transformBuffer.data() + partitionSize, partitionSize, overlapBuffer.data());

    if (inputSource == nullptr)
        currentSegment = currentSegment > 0 ? currentSegment - 1 : inputSpectra.size() - 1;
}

FFTConvolver::InputRing FFTConvolver::inputRing() const noexcept
{
    if (inputSource == nullptr)
        return { inputData.data(), inputSilent.data(), inputData.size(), currentSegment };

    // The source has completed the block: its spectrum lies one place above the source's current one.
    const auto& source = *inputSource;
    const auto size = source.inputData.size();
    return { source.inputData.data(), source.inputSilent.data(), size,
             source.currentSegment + 1 < size ? source.currentSegment + 1 : 0 };
}

void FFTConvolver::shareInputOf (const FFTConvolver& source)
{
    inputSource = &source;
    std::vector<SplitSpectrum>().swap (inputSpectra);
    inputData.clear();
    inputSilent.clear();
    inputBlock.clear();
}

void FFTConvolver::shareResponseOf (FFTConvolver& owner)
{
    responseOwner = &owner;
    std::vector<SplitSpectrum>().swap (responseSpectra);
    responseData.clear();
    segmentBuffer.clear();
    segmentLoaded.clear();
    segmentSilent.clear();
    loadSource = nullptr;
    loadLength = 0;
    nextSegmentToLoad = 0;
}

void FFTConvolver::processSharedPartition (float* output) noexcept
{
    if (segmentCount == 0)
    {
        std::fill_n (output, partitionSize, 0.0f);
        return;
    }

    formOlderSum();
    finishSharedPartition (output);
}

void FFTConvolver::processSharedPartitionPair (FFTConvolver& a, FFTConvolver& b, float* outputA,
                                               float* outputB) noexcept
{
    if (a.segmentCount == 0 || b.segmentCount == 0)
    {
        a.processSharedPartition (outputA);
        b.processSharedPartition (outputB);
        return;
    }

    formOlderSums (a, b);
    a.finishSharedPartition (outputA);
    b.finishSharedPartition (outputB);
}

void FFTConvolver::finishSharedPartition (float* output) noexcept
{
    const auto ring = inputRing();
    completeSpectrum (ring.silent[ring.newest] == 0);
    renderOutput (output, 0, partitionSize);
    advanceBlock();
}

void FFTConvolver::reset()
{
    std::vector<SplitSpectrum>().swap (inputSpectra);
    std::vector<SplitSpectrum>().swap (responseSpectra);
    inputSource = nullptr;
    responseOwner = this;

    partitionSize = 0;
    transformSize = 0;
    segmentCount = 0;
    binCount = 0;
    currentSegment = 0;
    inputFill = 0;

    transformBuffer.clear();
    segmentBuffer.clear();
    segmentLoaded.clear();
    segmentSilent.clear();
    inputSilent.clear();
    productTerms.clear();
    responseData.clear();
    inputData.clear();
    blockHasSignal = false;
    olderSumIsZero = true;
    spectrumIsZero = true;
    loadSource = nullptr;
    loadLength = 0;
    nextSegmentToLoad = 0;
    overlapBuffer.clear();
    inputBlock.clear();
    olderSum.resize (0);
    spectrumSum.resize (0);
    transform.init (0);
    steppedTransform.init (0);
}

} // namespace fftconvolver
