#pragma once

#include "Buffer.h"
#include "ProductTerm.h"
#include "RealFFT.h"
#include "SplitSpectrum.h"
#include "SteppedRealFFT.h"

#include <cstdint>
#include <vector>

namespace fftconvolver
{

/** Zero-latency convolution of a float stream with one impulse response, by uniformly partitioned FFT convolution.

    The response is cut into segments of partitionSize samples, each stored as the spectrum of a transform of
    2 x partitionSize points. The spectra of the latest input blocks form a ring; for input block m the output is

        y_m = overlap-add of IFFT ( sum over j < segmentCount of H_j X_(m - j) ),

    where H_j is segment j's spectrum and X_(m - j) the spectrum of the input block j blocks back. The sum over j >= 1
    involves only complete blocks and is formed once per block (olderSum); every call then transforms the block
    collected so far, adds H_0 X_m and transforms back, so each input sample yields its output in the same call.

    Work on silence is left out: a product whose segment or input block is all zeros, the transform of a silent
    input block, and, when no product is left, the inverse transform. That is exact: such a product is zero, the sums
    start at +0, and adding a zero to a sum that starts at +0 never changes its bits. So a response that ends before
    the segments that init made costs what its length costs, and input that has fallen silent costs, once the ring
    holds nothing but silence, only the check of its samples.

    A response can also be loaded segment by segment (beginUpdateIr, then loadNextSegment), so that no call pays for
    all of its transforms. Segment j is loaded no later than its first product with an input block that is not
    silent. So the output is bit for bit that of updateIr at the same point, whatever the order and timing of the
    loads: their schedule only decides which call pays for them.

    Threads: init and reset allocate and free and run on a preparing thread, never while another call runs;
    updateIr, the incremental load, process and the partition steps allocate, free and lock nothing and run on the
    audio thread. An object is used by one thread at a time. */
class FFTConvolver
{
public:
    FFTConvolver() = default;
    virtual ~FFTConvolver();

    FFTConvolver (const FFTConvolver&) = delete;
    FFTConvolver& operator= (const FFTConvolver&) = delete;

    /** Builds the convolver for blocks of blockSize (rounded up to a power of two) and the response ir of irLength
        samples, all of which make segments, trailing zeros included. Returns false only for blockSize 0. An
        irLength of 0 leaves the convolver empty: it outputs silence. */
    bool init (std::uint64_t blockSize, const float* ir, std::uint64_t irLength);

    /** Loads a new response into the existing segments, in place. The input history stays, so the new response
        applies at once to the input already seen. irLength 0 silences the convolver until the next updateIr.
        Returns false and changes nothing when the response needs more segments than init made, or init never
        had a response. */
    bool updateIr (const float* ir, std::uint64_t irLength) noexcept;

    /** Begins loading a response in place, as updateIr, without transforming any segment yet: from this call on the
        convolver computes with the new response, loading each segment no later than the first product that needs
        it. ir must stay valid and unchanged until the load is complete. A load still in progress is abandoned.
        Returns false and changes nothing where updateIr would. */
    bool beginUpdateIr (const float* ir, std::uint64_t irLength) noexcept;

    /** Transforms the lowest-numbered segment not loaded yet. Returns false when none was left. */
    bool loadNextSegment() noexcept;

    /** Transforms every segment not loaded yet. */
    void finishUpdateIr() noexcept;

    bool isUpdatingIr() const noexcept { return responses().nextSegmentToLoad < responses().segmentCount; }

    /** The segment that loadNextSegment transforms next; getSegmentCount() when the load is complete. */
    std::uint64_t getNextSegmentToLoad() const noexcept { return responses().nextSegmentToLoad; }

    /** Writes length output samples for length input samples; input and output may be the same array. */
    void process (const float* input, float* output, std::uint64_t length) noexcept;

    /** a.process (inputA, outputA, length), then b.process (inputB, outputB, length), bit for bit, with the
        products of a and b in one pass where they use the same response segments in the same order (b shares a's
        responses or the other way round, and their rings are in step: same block position, same silent blocks
        among those the products read). Otherwise, or when the two are not at the same point of their blocks, the
        two calls as written. */
    static void processPair (FFTConvolver& a, FFTConvolver& b, const float* inputA, const float* inputB,
                             float* outputA, float* outputB, std::uint64_t length) noexcept;

    /** Back to the state of a new convolver, every buffer released. */
    void reset();

    /** The work of process (input, output, partitionSize) for a whole partition, cut into getStepCount() steps
        that may run in separate calls, in order: runStep (0, input, ...) reads the partition of input, the last
        step writes the partition of output. The transforms run as SteppedRealFFT, in halves, so that no step is
        much longer than the others, and the output equals that of process within float rounding. getStepWeight
        estimates each step's cost, a product of two spectra counting 2. prepareSteps (after init, where allocation
        is allowed) makes the stepped transforms. Preconditions: segmentCount > 0 and no partial block collected
        (every earlier call processed whole partitions); no other call in between. */
    void prepareSteps();
    std::uint64_t getStepCount() const noexcept { return segmentCount + 7; }
    std::uint64_t getStepWeight (std::uint64_t step) const noexcept;
    void runStep (std::uint64_t step, const float* input, float* output) noexcept;

    /** Takes the input spectra of source, a convolver of the same partition size whose ring holds at least as many
        blocks as this convolver has segments, instead of transforming and keeping its own: this convolver then
        runs only processSharedPartition, each time source has completed a block, and its own ring is released.
        Where allocation is allowed, after init; init or reset ends the sharing. */
    void shareInputOf (const FFTConvolver& source);

    /** The output of process (block, output, partitionSize) for the block that source has just completed, from
        source's spectra: the same bits, without a forward transform. */
    void processSharedPartition (float* output) noexcept;

    /** a.processSharedPartition (outputA), then b.processSharedPartition (outputB), with their products paired as
        in processPair. */
    static void processSharedPartitionPair (FFTConvolver& a, FFTConvolver& b, float* outputA,
                                            float* outputB) noexcept;

    /** Takes the response spectra of owner, a convolver that init built with the same block size and response
        length, instead of keeping its own, which are released: the two then compute with one response, which only
        owner loads. This convolver's beginUpdateIr takes the segment count of the response that owner holds or
        begins to hold at the same time, and its loads (loadNextSegment, finishUpdateIr, the loads that its products
        need) load owner's segments. Where allocation is allowed, after init; init or reset of either ends the
        sharing (both are built again together). */
    void shareResponseOf (FFTConvolver& owner);

    std::uint64_t getPartitionSize() const noexcept { return partitionSize; }
    std::uint64_t getTransformSize() const noexcept { return transformSize; }
    std::uint64_t getSegmentCount() const noexcept { return segmentCount; }
    std::uint64_t getBinCount() const noexcept { return binCount; }

    /** Segments that init made: updateIr takes responses of up to this many partitions. */
    std::uint64_t getSegmentCapacity() const noexcept { return responses().responseSpectra.size(); }

private:
    /** A call's share of one input block: length samples from offset on; startsBlock when offset is 0. */
    struct Chunk
    {
        std::uint64_t length;
        std::uint64_t offset;
        bool startsBlock;
    };

    Chunk collectInput (const float* input, std::uint64_t length) noexcept;
    void finishChunk (const Chunk& chunk, float* output) noexcept;
    void finishSharedPartition (float* output) noexcept;
    void transformInput (const float* block) noexcept;
    std::size_t gatherOlderTerms (std::uint64_t first, std::uint64_t end) noexcept;
    void accumulateOlderSegments (std::uint64_t first, std::uint64_t end) noexcept;
    void formOlderSum() noexcept;
    static void formOlderSums (FFTConvolver& a, FFTConvolver& b) noexcept;
    void completeSpectrum (bool newestHasSignal) noexcept;
    void renderOutput (float* output, std::uint64_t offset, std::uint64_t count) noexcept;
    void advanceBlock() noexcept;
    void loadSegment (std::uint64_t j) noexcept;
    void markInputBlock (bool silent) noexcept;

    struct SpectrumData
    {
        const float* real;
        const float* imag;
    };

    /** The ring of input spectra that the products read, this convolver's own or its source's, and the index of
        the newest spectrum in it. */
    struct InputRing
    {
        const SpectrumData* spectra;
        const std::uint8_t* silent;
        std::uint64_t size;
        std::uint64_t newest;
    };

    InputRing inputRing() const noexcept;

    /** The convolver whose response spectra and load state the products read: this one or its owner. */
    FFTConvolver& responses() noexcept { return *responseOwner; }
    const FFTConvolver& responses() const noexcept { return *responseOwner; }

    std::uint64_t partitionSize = 0;
    std::uint64_t transformSize = 0;
    std::uint64_t segmentCount = 0;
    std::uint64_t binCount = 0;
    std::vector<SplitSpectrum> inputSpectra;
    std::vector<SplitSpectrum> responseSpectra;
    Buffer<float> transformBuffer;
    RealFFT transform;
    SteppedRealFFT steppedTransform;
    SplitSpectrum olderSum;
    SplitSpectrum spectrumSum;
    Buffer<float> overlapBuffer;
    std::uint64_t currentSegment = 0;
    Buffer<float> inputBlock;
    std::uint64_t inputFill = 0;

    // The incremental load: the response being loaded and which segments hold it already.
    Buffer<float> segmentBuffer;
    const float* loadSource = nullptr;
    std::uint64_t loadLength = 0;
    std::uint64_t nextSegmentToLoad = 0;
    Buffer<std::uint8_t> segmentLoaded;

    // Silence, whose products are left out: per segment, whether it is all zeros; per input spectrum, whether its
    // block was; whether the block being collected has a sample other than 0; whether olderSum and spectrumSum hold
    // no product (are +0 throughout).
    Buffer<std::uint8_t> segmentSilent;
    Buffer<std::uint8_t> inputSilent;
    bool blockHasSignal = false;
    bool olderSumIsZero = true;
    bool spectrumIsZero = true;

    // The products of one pass, formed in one go (see complexMultiplyAccumulate), from the arrays of the spectra,
    // gathered where the pass reads them in order.
    Buffer<ProductTerm> productTerms;
    Buffer<SpectrumData> responseData;
    Buffer<SpectrumData> inputData;
    const FFTConvolver* inputSource = nullptr;
    FFTConvolver* responseOwner = this;
};

} // namespace fftconvolver
