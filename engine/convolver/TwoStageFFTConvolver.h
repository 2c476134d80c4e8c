#pragma once

#include "Buffer.h"
#include "FFTConvolver.h"

#include <cstdint>

namespace fftconvolver
{

/** Zero-latency convolution with a long response at a moderate cost per call, on three partitioned convolvers:

    - head stage:        response samples [0, T), partitions of H, run on every call;
    - first tail stage:  samples [T, 2T), partitions of H, run once per completed head block of input;
    - last tail stage:   samples [2T, irLength), partitions of T, run once per completed tail block of input,

    with H = headBlockSize and T = tailBlockSize. The first tail stage's output for tail block k is added during
    block k + 1 (a delay of T, its response offset); the last tail stage's output for block k is added during block
    k + 2 (a delay of 2T), so the sum is the convolution with the whole response, sample for sample, without latency
    and for any sequence of call lengths.

    The last tail stage's result for block k is needed only at the end of block k + 1. Rather than computing it in
    the call that completes block k, which would make that call many times longer than the others, its work (a
    forward transform, one spectrum product per segment, an inverse transform, in steps of FFTConvolver::runStep,
    the transforms in halves) is spread by weight over the head blocks of block k + 1. The output is bit for bit
    that of running the same steps at once, and equals that of the last tail stage's process within float rounding.

    Threads: init and reset allocate and free; they run on a preparing thread, never while another call runs.
    updateIr, the incremental load and process allocate, free and lock nothing and run on the audio thread. All
    work runs on the calling thread; an object is used by one thread at a time. */
class TwoStageFFTConvolver
{
public:
    TwoStageFFTConvolver() = default;
    virtual ~TwoStageFFTConvolver();

    TwoStageFFTConvolver (const TwoStageFFTConvolver&) = delete;
    TwoStageFFTConvolver& operator= (const TwoStageFFTConvolver&) = delete;

    /** The smaller block size, rounded up to a power of two, becomes the head block, the larger one the tail block.
        Every sample up to irLength builds the stages, trailing zeros included, so that any later response of at most
        irLength samples fits. Returns false when a block size is 0; irLength 0 leaves the convolver silent. */
    bool init (std::uint64_t headBlockSize, std::uint64_t tailBlockSize, const float* ir, std::uint64_t irLength);

    /** Loads a response of at most the init length in place. A stage that the new response does not reach is loaded
        from fallback (at least the init length, the engine passes zeros) at the same offset and over the length it
        had. The collected input and the pending outputs stay; spread work begun on the last tail stage is finished
        first, with the response it began with. irLength 0 changes nothing. Returns false and changes nothing for a
        response longer than the stages hold (the init length rounded up to whole partitions) or a convolver that
        init gave no response. */
    bool updateIr (const float* ir, const float* fallback, std::uint64_t irLength) noexcept;

    /** updateIr without the transforms: the stages take the new response from this call on and load its segments
        as process needs them (see FFTConvolver), so the output is bit for bit that of updateIr here. Where the
        input that the convolver holds is silent (its input has rung out), process needs only the segments that
        meet new input, and continueUpdateIr can load them ahead; otherwise process loads on the spot those that the
        held input meets. Spread work begun on the last tail stage goes on with the response it began with; that
        stage takes the new one when the work is done, so that this call does not pay for the rest of it. ir and
        fallback must stay valid and unchanged until isUpdatingIr() is false. A load in progress is abandoned.
        Returns as updateIr. */
    bool beginUpdateIr (const float* ir, const float* fallback, std::uint64_t irLength) noexcept;

    /** Loads segments, the one needed soonest first, until their transforms add up to budget points (at least one
        segment while any is left). process needs segment j of the head stage at input sample j H after the begin,
        of the first tail stage at (j + 1) H and of the last tail stage at (j + 1) T: per head block, on average,
        2 H points for each of the first two and 2 H for the last (2 T every T / H head blocks), 6 H in all. A
        budget of 2 T + 4 H per head block, a segment of each stage, exceeds that rate, so that the load keeps ahead
        of process after its first blocks. */
    void continueUpdateIr (std::uint64_t budget) noexcept;

    /** Loads every segment not loaded yet. */
    void finishUpdateIr() noexcept;

    bool isUpdatingIr() const noexcept
    {
        return headStage.isUpdatingIr() || tail0Stage.isUpdatingIr() || tailStage.isUpdatingIr() || deferredTailLoad;
    }

    /** Writes length output samples for length input samples. input and output are distinct arrays. */
    void process (const float* input, float* output, std::uint64_t length) noexcept;

    /** a.process (inputA, outputA, length), then b.process (inputB, outputB, length), bit for bit, with the
        head and first tail stages' products of the two in one pass where they pair up (see
        FFTConvolver::processPair): two channels whose responses one convolver holds (shareResponseOf), at the same
        point of their blocks. Otherwise the two calls as written. The same arrays as process. */
    static void processPair (TwoStageFFTConvolver& a, TwoStageFFTConvolver& b, const float* inputA,
                             const float* inputB, float* outputA, float* outputB, std::uint64_t length) noexcept;

    /** Back to the state of a new convolver, every buffer released. */
    void reset();

    /** Takes the response spectra of owner's three stages instead of keeping its own (see
        FFTConvolver::shareResponseOf): two convolvers that always load the same response, such as the two channels
        of a stereo tail, then hold it once. Both still get every call, owner's load first, and process their own
        input at their own times, so each one's output stays bit for bit that of a convolver of its own. Where
        their last tail stages' spread work would need the old and the new response at once, the work that needs
        the old one is finished first: owner's last tail stage, before its load begins, finishes this convolver's
        pending work, and a new tail block of this convolver finishes owner's work that defers that load. owner was built by init with the same
        arguments and has no other follower. Where allocation is allowed, after init; init or reset of either ends
        the sharing (both are built again together). */
    void shareResponseOf (TwoStageFFTConvolver& owner);

    std::uint64_t getHeadBlockSize() const noexcept { return headBlockSize; }
    std::uint64_t getTailBlockSize() const noexcept { return tailBlockSize; }
    std::uint64_t getHeadIrLength() const noexcept { return headIrLength; }
    std::uint64_t getTail0IrLength() const noexcept { return tail0IrLength; }
    std::uint64_t getTailIrLength() const noexcept { return tailIrLength; }
    bool isTail0StageBuilt() const noexcept { return hasTail0Stage; }
    bool isTailStageBuilt() const noexcept { return hasTailStage; }

protected:
    /** Called when tail block k is complete and copied to tailStageInput: begins the last tail stage's work on it,
        which the following head blocks advance. Overriding both hooks with processTail and nothing gives the plain
        timing, all of the work in the call that completes the block. */
    virtual void startTailProcessing() noexcept;

    /** Called before the result of the last tail stage is taken, at the end of block k + 1: completes what is left
        of its work. */
    virtual void waitForTailProcessing() noexcept;

    /** The last tail stage's work in one go: tailStageInput into tailPending, tailBlockSize samples. */
    void processTail() noexcept;

private:
    std::uint64_t chunkLength (std::uint64_t remaining) const noexcept;
    void addTailsAndCollect (const float* input, float* output, std::uint64_t n) noexcept;
    bool completesHeadBlock() const noexcept;
    float* tail0Output() noexcept;
    void swapTail0Output() noexcept;
    void runTail0Stage() noexcept;
    void advanceTails() noexcept;
    void advanceTailProcessing (std::uint64_t completedHeadBlocks) noexcept;
    void runTailStep() noexcept;
    void beginTailUpdate (const float* ir, std::uint64_t irLength) noexcept;
    void beginTailStageLoad (const float* ir, std::uint64_t irLength) noexcept;
    std::uint64_t capacity() const noexcept;
    FFTConvolver* mostUrgentLoad() noexcept;

    std::uint64_t headBlockSize = 0;
    std::uint64_t tailBlockSize = 0;
    std::uint64_t headIrLength = 0;
    std::uint64_t tail0IrLength = 0;
    std::uint64_t tailIrLength = 0;
    FFTConvolver headStage;
    FFTConvolver tail0Stage;
    Buffer<float> tail0Pending;
    Buffer<float> tail0Finished;
    FFTConvolver tailStage;
    Buffer<float> tailPending;
    Buffer<float> tailFinished;
    Buffer<float> tailBlockInput;
    std::uint64_t tailBlockFill = 0;
    std::uint64_t finishedPosition = 0;
    Buffer<float> tailStageInput;
    bool hasTail0Stage = false;
    bool hasTailStage = false;

    /** The spread work of the last tail stage: the steps of FFTConvolver::runStep, tailStepsDone of
        tailStepCount done, and their weights. tailStepsDone equals tailStepCount when no work is pending. */
    std::uint64_t tailStepCount = 0;
    std::uint64_t tailStepsDone = 0;
    std::uint64_t tailWeightDone = 0;
    std::uint64_t tailWeightTotal = 0;

    /** The last tail stage's share of a load begun while its spread work was pending: it begins when that work
        is done. */
    bool deferredTailLoad = false;
    const float* deferredTailIr = nullptr;
    std::uint64_t deferredTailIrLength = 0;

    /** The convolver whose response spectra this one reads, and the one that reads this one's; nullptr when none. */
    TwoStageFFTConvolver* responseOwner = nullptr;
    TwoStageFFTConvolver* responseFollower = nullptr;
};

} // namespace fftconvolver
