#include "TwoStageFFTConvolver.h"

#include "Arithmetic.h"
#include "PowerOfTwo.h"

#include <algorithm>

namespace fftconvolver
{
TwoStageFFTConvolver::~TwoStageFFTConvolver() { reset(); }

bool TwoStageFFTConvolver::init (std::uint64_t headSize, std::uint64_t tailSize, const float* ir, std::uint64_t irLength)
{
    reset();

    if (headSize == 0 || tailSize == 0)
        return false;

    if (irLength == 0)
        return true;

    headBlockSize = nextPowerOfTwo (std::min (headSize, tailSize));
    tailBlockSize = nextPowerOfTwo (std::max (headSize, tailSize));

    headIrLength = std::min (tailBlockSize, irLength);
    headStage.init (headBlockSize, ir, headIrLength);

    if (irLength > tailBlockSize)
    {
        tail0IrLength = std::min (tailBlockSize, irLength - tailBlockSize);
        tail0Stage.init (headBlockSize, ir + tailBlockSize, tail0IrLength);
        tail0Stage.shareInputOf (headStage); // the head stage's ring holds the same blocks, tailBlockSize / H of them
        tail0Pending.resize (tailBlockSize);
        tail0Finished.resize (tailBlockSize);
        hasTail0Stage = true;
    }

    if (irLength > 2 * tailBlockSize)
    {
        tailIrLength = irLength - 2 * tailBlockSize;
        tailStage.init (tailBlockSize, ir + 2 * tailBlockSize, tailIrLength);
        tailStage.prepareSteps();
        tailPending.resize (tailBlockSize);
        tailFinished.resize (tailBlockSize);
        tailStageInput.resize (tailBlockSize);
        hasTailStage = true;
    }

    if (hasTail0Stage || hasTailStage)
        tailBlockInput.resize (tailBlockSize);

    tailBlockFill = 0;
    finishedPosition = 0;
    return true;
}

// The last stage in use sets the limit, rounded up to its whole partitions: the 3 tail partitions
// of 1024 made for 5000 samples give 2048 + 3072 = 5120.
std::uint64_t TwoStageFFTConvolver::capacity() const noexcept
{
    if (hasTailStage)
        return 2 * tailBlockSize + tailStage.getSegmentCapacity() * tailBlockSize;

    if (hasTail0Stage)
        return tailBlockSize + tail0Stage.getSegmentCapacity() * headBlockSize;

    return headStage.getSegmentCapacity() * headBlockSize;
}

bool TwoStageFFTConvolver::updateIr (const float* ir, const float* fallback, std::uint64_t irLength) noexcept
{
    if (! beginUpdateIr (ir, fallback, irLength))
        return false;

    finishUpdateIr();
    return true;
}

bool TwoStageFFTConvolver::beginUpdateIr (const float* ir, const float* fallback, std::uint64_t irLength) noexcept
{
    if (irLength == 0)
        return true;

    if (irLength > capacity())
        return false;

    headIrLength = std::min (tailBlockSize, irLength);
    headStage.beginUpdateIr (ir, headIrLength);

    if (irLength > tailBlockSize)
    {
        tail0IrLength = std::min (tailBlockSize, irLength - tailBlockSize);
        tail0Stage.beginUpdateIr (ir + tailBlockSize, tail0IrLength);
    }
    else if (hasTail0Stage)
    {
        tail0Stage.beginUpdateIr (fallback + tailBlockSize, tail0IrLength);
    }

    if (irLength > 2 * tailBlockSize)
    {
        tailIrLength = irLength - 2 * tailBlockSize;
        beginTailUpdate (ir + 2 * tailBlockSize, tailIrLength);
    }
    else if (hasTailStage)
    {
        beginTailUpdate (fallback + 2 * tailBlockSize, tailIrLength);
    }

    return true;
}

void TwoStageFFTConvolver::beginTailUpdate (const float* ir, std::uint64_t irLength) noexcept
{
    // Work begun on the last tail stage finishes with the response it began with, as if it had run at once: the
    // stage takes the new response when that work is done, within the tail block, before any product needs it. So
    // a load costs nothing extra in the call that begins it.
    deferredTailLoad = tailStepsDone < tailStepCount;

    if (deferredTailLoad)
    {
        tailStage.finishUpdateIr(); // a load in progress, which the work still needs
        deferredTailIr = ir;
        deferredTailIrLength = irLength;
    }
    else
    {
        beginTailStageLoad (ir, irLength);
    }
}

void TwoStageFFTConvolver::beginTailStageLoad (const float* ir, std::uint64_t irLength) noexcept
{
    // The spectra that the follower's pending work reads are about to change.
    if (responseFollower != nullptr)
        responseFollower->waitForTailProcessing();

    tailStage.beginUpdateIr (ir, irLength);
}

void TwoStageFFTConvolver::shareResponseOf (TwoStageFFTConvolver& owner)
{
    headStage.shareResponseOf (owner.headStage);

    if (hasTail0Stage)
        tail0Stage.shareResponseOf (owner.tail0Stage);

    if (hasTailStage)
        tailStage.shareResponseOf (owner.tailStage);

    responseOwner = &owner;
    owner.responseFollower = this;
}

void TwoStageFFTConvolver::continueUpdateIr (std::uint64_t budget) noexcept
{
    std::uint64_t spent = 0;

    // A budget that covers the rest of the spread work, a half transform of T points counting its weight, finishes
    // it, so that the deferred load of the last tail stage can begin.
    if (deferredTailLoad)
    {
        const auto rest = (tailWeightTotal - tailWeightDone) * (tailBlockSize / tailStage.getStepWeight (0));

        if (rest <= budget)
        {
            waitForTailProcessing();
            spent = rest;
        }
    }

    while (auto* stage = mostUrgentLoad())
    {
        const auto cost = stage->getTransformSize();

        if (spent > 0 && cost > budget - spent)
            return;

        stage->loadNextSegment();
        spent += cost;

        if (spent >= budget)
            return;
    }
}

void TwoStageFFTConvolver::finishUpdateIr() noexcept
{
    if (deferredTailLoad)
        waitForTailProcessing();

    headStage.finishUpdateIr();
    tail0Stage.finishUpdateIr();
    tailStage.finishUpdateIr();
}

FFTConvolver* TwoStageFFTConvolver::mostUrgentLoad() noexcept
{
    // The input sample after the begin at which each stage first needs its next segment; ties go to the head.
    struct Candidate
    {
        FFTConvolver* stage;
        std::uint64_t offset;
        std::uint64_t blockSize;
    };

    const Candidate candidates[] = { { &headStage, 0, headBlockSize },
                                     { &tail0Stage, 1, headBlockSize },
                                     { &tailStage, 1, tailBlockSize } };
    FFTConvolver* urgent = nullptr;
    std::uint64_t earliest = 0;

    for (const auto& c : candidates)
    {
        if (! c.stage->isUpdatingIr())
            continue;

        // The head uses a segment in the block being collected, the other two only once a block is
        // complete, hence their offset of 1. With blocks of 64 and 1024, head segment 3 is due at
        // 192, tail0 segment 1 at 128 and tail segment 0 at 1024, so tail0 goes first.
        const auto needed = (c.stage->getNextSegmentToLoad() + c.offset) * c.blockSize;

        if (urgent == nullptr || needed < earliest)
        {
            urgent = c.stage;
            earliest = needed;
        }
    }

    return urgent;
}

void TwoStageFFTConvolver::process (const float* input, float* output, std::uint64_t length) noexcept
{
    if (tailBlockInput.empty())
    {
        headStage.process (input, output, length);
        return;
    }

    // Head block by head block, so that the first tail stage finds each completed block's spectrum in the head
    // stage's ring.
    for (std::uint64_t processed = 0; processed < length;)
    {
        const auto n = chunkLength (length - processed);
        headStage.process (input + processed, output + processed, n);
        addTailsAndCollect (input + processed, output + processed, n);

        if (completesHeadBlock())
            runTail0Stage();

        advanceTails();
        processed += n;
    }
}

void TwoStageFFTConvolver::processPair (TwoStageFFTConvolver& a, TwoStageFFTConvolver& b, const float* inputA,
                                        const float* inputB, float* outputA, float* outputB,
                                        std::uint64_t length) noexcept
{
    // In step: the same stages, block sizes and place in the tail block. Each one's steps keep their order, and
    // the stages that the two do not share (the last tail stage's spread work and loads) run as in two calls.
    if (a.tailBlockInput.empty() || b.tailBlockInput.empty() || a.headBlockSize != b.headBlockSize
        || a.tailBlockSize != b.tailBlockSize || a.tailBlockFill != b.tailBlockFill
        || a.tail0Finished.empty() != b.tail0Finished.empty())
    {
        a.process (inputA, outputA, length);
        b.process (inputB, outputB, length);
        return;
    }

    for (std::uint64_t processed = 0; processed < length;)
    {
        const auto n = a.chunkLength (length - processed);
        FFTConvolver::processPair (a.headStage, b.headStage, inputA + processed, inputB + processed,
                                   outputA + processed, outputB + processed, n);
        a.addTailsAndCollect (inputA + processed, outputA + processed, n);
        b.addTailsAndCollect (inputB + processed, outputB + processed, n);

        if (a.completesHeadBlock() && ! a.tail0Finished.empty())
        {
            FFTConvolver::processSharedPartitionPair (a.tail0Stage, b.tail0Stage, a.tail0Output(), b.tail0Output());
            a.swapTail0Output();
            b.swapTail0Output();
        }

        a.advanceTails();
        b.advanceTails();
        processed += n;
    }
}

std::uint64_t TwoStageFFTConvolver::chunkLength (std::uint64_t remaining) const noexcept
{
    return std::min (headBlockSize - tailBlockFill % headBlockSize, remaining);
}

void TwoStageFFTConvolver::addTailsAndCollect (const float* input, float* output, std::uint64_t n) noexcept
{
    if (! tail0Finished.empty())
        sum (output, output, tail0Finished.data() + finishedPosition, n);

    if (! tailFinished.empty())
        sum (output, output, tailFinished.data() + finishedPosition, n);

    finishedPosition += n;

    std::copy_n (input, n, tailBlockInput.data() + tailBlockFill);
    tailBlockFill += n;
}

bool TwoStageFFTConvolver::completesHeadBlock() const noexcept { return tailBlockFill % headBlockSize == 0; }

float* TwoStageFFTConvolver::tail0Output() noexcept { return tail0Pending.data() + tailBlockFill - headBlockSize; }

void TwoStageFFTConvolver::swapTail0Output() noexcept
{
    if (tailBlockFill == tailBlockSize)
        tail0Pending.swap (tail0Finished);
}

void TwoStageFFTConvolver::runTail0Stage() noexcept
{
    if (tail0Finished.empty())
        return;

    tail0Stage.processSharedPartition (tail0Output());
    swapTail0Output();
}

void TwoStageFFTConvolver::advanceTails() noexcept
{
    if (completesHeadBlock() && tailBlockFill < tailBlockSize)
        advanceTailProcessing (tailBlockFill / headBlockSize);

    if (! tailFinished.empty() && tailBlockFill == tailBlockSize)
    {
        waitForTailProcessing();
        tailPending.swap (tailFinished);
        std::copy_n (tailBlockInput.data(), tailBlockSize, tailStageInput.data());

        // The new block's products need the response that this convolver has begun to load, which the owner
        // may defer to the end of its pending work.
        if (responseOwner != nullptr && responseOwner->deferredTailLoad)
            responseOwner->waitForTailProcessing();

        startTailProcessing();
    }

    if (tailBlockFill == tailBlockSize)
    {
        tailBlockFill = 0;
        finishedPosition = 0;
    }
}

// Runs no step itself, only sets up the counters. The step count holds until the block's work is
// done, because beginUpdateIr finishes leftover steps before it touches the stage.
void TwoStageFFTConvolver::startTailProcessing() noexcept
{
    tailStepCount = tailStage.getStepCount();
    tailStepsDone = 0;
    tailWeightDone = 0;
    tailWeightTotal = 0;

    for (std::uint64_t step = 0; step < tailStepCount; ++step)
        tailWeightTotal += tailStage.getStepWeight (step);
}

void TwoStageFFTConvolver::waitForTailProcessing() noexcept
{
    while (tailStepsDone < tailStepCount)
        runTailStep();
}

void TwoStageFFTConvolver::processTail() noexcept
{
    tailStage.process (tailStageInput.data(), tailPending.data(), tailBlockSize);
}

void TwoStageFFTConvolver::advanceTailProcessing (std::uint64_t completedHeadBlocks) noexcept
{
    // After head block j of the B in a tail block, the work done should be j / B of the whole, by weight: the next
    // step runs while at least half of it fits below that share, i.e. while
    // weightDone + weight (next) / 2 <= weightTotal * j / B.
    const auto headBlocks = tailBlockSize / headBlockSize;

    // Both sides are multiplied by 2 * headBlocks to stay in integers. With 4 head blocks, a total
    // weight of 40 and steps of weight 6, the first head block runs two steps (24 <= 80, 72 <= 80)
    // and stops before the third (120 > 80).
    while (tailStepsDone < tailStepCount
           && headBlocks * (2 * tailWeightDone + tailStage.getStepWeight (tailStepsDone))
                  <= 2 * tailWeightTotal * completedHeadBlocks)
        runTailStep();
}

void TwoStageFFTConvolver::runTailStep() noexcept
{
    tailStage.runStep (tailStepsDone, tailStageInput.data(), tailPending.data());
    tailWeightDone += tailStage.getStepWeight (tailStepsDone);
    ++tailStepsDone;

    if (tailStepsDone == tailStepCount && deferredTailLoad)
    {
        deferredTailLoad = false;
        beginTailStageLoad (deferredTailIr, deferredTailIrLength);
    }
}

void TwoStageFFTConvolver::reset()
{
    headBlockSize = 0;
    tailBlockSize = 0;
    headIrLength = 0;
    tail0IrLength = 0;
    tailIrLength = 0;
    tailBlockFill = 0;
    finishedPosition = 0;
    tailStepCount = 0;
    tailStepsDone = 0;
    tailWeightDone = 0;
    tailWeightTotal = 0;
    deferredTailLoad = false;
    deferredTailIr = nullptr;
    deferredTailIrLength = 0;

    if (responseOwner != nullptr)
        responseOwner->responseFollower = nullptr;

    if (responseFollower != nullptr)
        responseFollower->responseOwner = nullptr;

    responseOwner = nullptr;
    responseFollower = nullptr;

    headStage.reset();
    tail0Stage.reset();
    tailStage.reset();

    tail0Pending.clear();
    tail0Finished.clear();
    tailPending.clear();
    tailFinished.clear();
    tailBlockInput.clear();
    tailStageInput.clear();

    hasTail0Stage = false;
    hasTailStage = false;
}

} // namespace fftconvolver
