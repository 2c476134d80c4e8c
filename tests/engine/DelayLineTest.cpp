/*
 * Checks a multichannel delay line that works as a ring with one write index per channel. The
 * order of use for a sample is write, then read, then advance: until the advance, delay 0 is the
 * sample just written. A window shows a channel's whole content, oldest sample first, wherever the
 * ring has wrapped. Changing the size goes through recreate, which takes over the old line and
 * keeps it reachable behind the new one.
 */
#include "DelayLine.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

using OVN::DelayLine;

namespace
{
// The result keeps the empty starting line as its previous one.
std::unique_ptr<DelayLine> makeLine (int channels, int length)
{
    return DelayLine::recreate (std::make_unique<DelayLine>(), channels, length);
}

// Gives a value that tells channel and step apart: step 0 is 1 on channel 0 and 1001 on channel 1.
// The added 1 keeps it from being 0, which would look like an unwritten place.
double sampleAt (int channel, int step) { return 1000.0 * channel + step + 1; }
} // namespace

TEST (DelayLine, EmptyLineHasNoStorageAndClearKeepsItEmpty)
{
    DelayLine line;
    line.clear();
    EXPECT_EQ (line.getNumChannels(), 0);
    EXPECT_EQ (line.getLength(), 0);
    EXPECT_EQ (line.getPrevious(), nullptr);
}

TEST (DelayLine, WindowHoldsTheLastLengthSamplesOldestFirstAcrossWraps)
{
    constexpr int length = 5;
    auto line = makeLine (2, length);
    std::deque<double> history[2] = { std::deque<double> (length, 0.0), std::deque<double> (length, 0.0) };

    // Twenty-three steps through five places wrap the ring four times and stop in the middle of a
    // pass.
    for (int step = 0; step < 4 * length + 3; ++step)
    {
        for (int channel = 0; channel < 2; ++channel)
        {
            line->write (channel, sampleAt (channel, step));
            history[channel].pop_front();
            history[channel].push_back (sampleAt (channel, step));

            const double* window = line->latestWindow (channel);
            for (int i = 0; i < length; ++i)
            {
                ASSERT_EQ (window[i], history[channel][static_cast<std::size_t> (i)])
                    << "channel " << channel << ", step " << step << ", position " << i;
                // Delays count back from the newest sample while the window counts up from the
                // oldest, so position 4 is delay 0 and position 0 is delay 4.
                ASSERT_EQ (line->readInterpolated (channel, length - 1 - i), window[i]);
            }

            line->advance (channel);
        }
    }
}

TEST (DelayLine, WindowReadBeforeTheWriteStartsWithTheSampleAboutToBeReplaced)
{
    auto line = makeLine (1, 4);
    // Six advances leave the write index at 6 mod 4 = 2, the place that step 2 filled with 3.
    for (int step = 0; step < 6; ++step)
    {
        line->write (0, step + 1.0);
        line->advance (0);
    }

    // Pushed 1 ... 6 into four places: the next write replaces 3; walking backward from the end gives 3, then
    // the newest sample 6, then 5 and 4.
    const double* window = line->latestWindow (0);
    EXPECT_EQ (window[3], 3.0);
    EXPECT_EQ (window[2], 6.0);
    EXPECT_EQ (window[1], 5.0);
    EXPECT_EQ (window[0], 4.0);
}

TEST (DelayLine, LineOfLengthOne)
{
    auto line = makeLine (1, 1);
    for (double x : { 0.5, -2.0, 7.25 })
    {
        line->write (0, x);
        EXPECT_EQ (line->readInterpolated (0, 0.0), x);
        EXPECT_EQ (line->latestWindow (0)[0], x);
        line->advance (0);
        // With a single place each advance wraps straight back to index 0.
        EXPECT_EQ (line->getWriteIndex (0), 0);
    }
}

TEST (DelayLine, InterpolatedReadsTowardTheOlderSample)
{
    auto line = makeLine (1, 8);
    for (int step = 0; step < 6; ++step)
    {
        // The last sample is not followed by an advance, so it stays at delay 0. Growing gaps
        // between the others make a wrong neighbour visible: 2.25 gives 80.5 toward the older
        // sample, but would give 110.5 toward the newer one.
        line->write (0, step == 5 ? 1.0 : 10.0 * step * step + 3.0);
        if (step < 5)
            line->advance (0);
    }

    // Written, newest last: 3, 13, 43, 93, 163, 1.
    struct Case
    {
        double delay, expected;
    };
    // Delay 0.5 is halfway between 1 and 163, which is 82. Delay 7 is the farthest place in a line
    // of eight; only six were written, so it still reads 0.
    for (const auto& c : { Case { 0.0, 1.0 }, Case { 1.0, 163.0 }, Case { 2.0, 93.0 },
                           Case { 2.25, 0.75 * 93.0 + 0.25 * 43.0 }, Case { 0.5, 82.0 }, Case { 4.0, 13.0 },
                           Case { 4.75, 0.25 * 13.0 + 0.75 * 3.0 }, Case { 7.0, 0.0 } })
        EXPECT_DOUBLE_EQ (line->readInterpolated (0, c.delay), c.expected) << "delay " << c.delay;
}

TEST (DelayLine, RecreateKeepsAChainOfAtMostTwoLines)
{
    auto a = std::make_unique<DelayLine>();
    // Kept only for comparison, since the move below leaves a null and the line itself is released
    // later.
    const DelayLine* aAddress = a.get();

    auto b = DelayLine::recreate (std::move (a), 2, 3);
    EXPECT_EQ (b->getPrevious(), aAddress);
    EXPECT_EQ (b->getNumChannels(), 2);
    EXPECT_EQ (b->getLength(), 3);
    for (int channel = 0; channel < 2; ++channel)
    {
        EXPECT_EQ (b->getWriteIndex (channel), 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (b->latestWindow (channel)[i], 0.0);
    }

    // Marks the line with a sample and a moved index, so that the checks after the next recreate
    // can tell it was kept as it was.
    b->write (1, 4.5);
    b->advance (1);
    const DelayLine* bAddress = b.get();

    auto c = DelayLine::recreate (std::move (b), 1, 7);
    ASSERT_EQ (c->getPrevious(), bAddress);
    EXPECT_EQ (c->getPrevious()->getPrevious(), nullptr) << "the first line was not released";
    EXPECT_EQ (c->getNumChannels(), 1);
    EXPECT_EQ (c->getLength(), 7);

    // The replaced line stays valid and untouched until the next recreate.
    EXPECT_EQ (c->getPrevious()->getWriteIndex (1), 1);
    // The index of channel 1 moved from 0 to 1, so the sample written at 0 is now one step back.
    EXPECT_EQ (c->getPrevious()->readInterpolated (1, 1.0), 4.5);
}

TEST (DelayLine, ClearSilencesEveryChannelAndRewindsTheWriteIndices)
{
    auto line = makeLine (2, 4);
    // Six steps in a line of four leave the write indices at 2, so a clear that forgot to rewind
    // them would show.
    for (int step = 0; step < 6; ++step)
        for (int channel = 0; channel < 2; ++channel)
        {
            line->write (channel, sampleAt (channel, step));
            line->advance (channel);
        }

    line->clear();

    for (int channel = 0; channel < 2; ++channel)
    {
        EXPECT_EQ (line->getWriteIndex (channel), 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (line->latestWindow (channel)[i], 0.0);
        for (double delay : { 0.0, 1.5, 3.0 })
            EXPECT_EQ (line->readInterpolated (channel, delay), 0.0);
    }
}

TEST (DelayLine, RunningAndClearingAllocateNothing)
{
    // Built before the counter, so that the line's own storage is not counted.
    auto line = makeLine (2, 48000);
    const kx260::test::AllocationCounter counter;

    // The steps run through the 48000 places twice and into a third pass, so wrapping is covered
    // as well.
    for (int step = 0; step < 100000; ++step)
        for (int channel = 0; channel < 2; ++channel)
        {
            line->write (channel, step);
            static_cast<void> (line->readInterpolated (channel, 23999.5));
            static_cast<void> (line->latestWindow (channel));
            line->advance (channel);
        }
    line->clear();

    EXPECT_EQ (counter.allocations(), 0u);
    EXPECT_EQ (counter.frees(), 0u);
}
