/*
 * Keeps two copies of each channel's samples, one length apart, so reads never wrap. A step on a
 * channel is write, then reads, then advance, because reads count back from the write index.
 * Channels advance independently, so each needs its own advance call.
 */
#include "DelayLine.h"

#include <algorithm>
#include <cassert>

namespace OVN
{

DelayLine::DelayLine (int numChannels, int lineLength, std::unique_ptr<DelayLine> replaced)
    : channels (numChannels),
      length (lineLength),
      buffers (static_cast<std::size_t> (numChannels), std::vector<double> (2 * static_cast<std::size_t> (lineLength))),
      writeIndices (static_cast<std::size_t> (numChannels), 0),
      previous (std::move (replaced))
{
}

DelayLine::~DelayLine() = default;

std::unique_ptr<DelayLine> DelayLine::recreate (std::unique_ptr<DelayLine> current, int numChannels, int length)
{
    assert (numChannels >= 0 && length >= 0);

    // Dropping the older link first bounds memory: when C replaces B, which owns A, A is freed
    // here and C owns B.
    if (current != nullptr)
        current->previous.reset();

    return std::unique_ptr<DelayLine> (new DelayLine (numChannels, length, std::move (current)));
}

void DelayLine::clear() noexcept
{
    for (auto& buffer : buffers)
        std::fill (buffer.begin(), buffer.end(), 0.0);

    std::fill (writeIndices.begin(), writeIndices.end(), 0);
}

void DelayLine::write (int channel, double x) noexcept
{
    assert (channel >= 0 && channel < channels);
    auto& buffer = buffers[static_cast<std::size_t> (channel)];
    const auto w = static_cast<std::size_t> (writeIndices[static_cast<std::size_t> (channel)]);
    buffer[w] = x;
    buffer[w + static_cast<std::size_t> (length)] = x;
}

double DelayLine::readInterpolated (int channel, double delay) const noexcept
{
    assert (channel >= 0 && channel < channels);
    assert (delay >= 0.0 && delay <= static_cast<double> (length - 1));

    const auto& buffer = buffers[static_cast<std::size_t> (channel)];
    const int whole = static_cast<int> (delay);
    const double fraction = delay - whole;
    // Starting from the upper copy leaves room to step back. With length 8, write index 2 and
    // delay 3.25, p is 7 and the result lies a quarter of the way from buffer[7] to buffer[6].
    const auto p = static_cast<std::size_t> (writeIndices[static_cast<std::size_t> (channel)] + length - whole);
    return buffer[p] + (buffer[p - 1] - buffer[p]) * fraction;
}

const double* DelayLine::latestWindow (int channel) const noexcept
{
    assert (channel >= 0 && channel < channels);
    const auto w = static_cast<std::size_t> (writeIndices[static_cast<std::size_t> (channel)]);
    // With length 4 and write index 1, the window covers positions 2 to 5, and 5 is the second
    // copy of the sample just written.
    return buffers[static_cast<std::size_t> (channel)].data() + w + 1;
}

void DelayLine::advance (int channel) noexcept
{
    assert (channel >= 0 && channel < channels);
    auto& w = writeIndices[static_cast<std::size_t> (channel)];
    // Testing with >= also keeps the index at 0 for a line of length 1.
    w = w + 1 >= length ? 0 : w + 1;
}

} // namespace OVN
