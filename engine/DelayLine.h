#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace OVN
{

/** A multi-channel delay line of doubles with mirrored storage: a sample written at index w is stored at w and at
    w + length of its channel's buffer, so that after a write at w the positions w + 1 ... w + length hold the last
    length samples in time order (oldest first) and every read addresses consecutive memory without a wrap test.

    A line is never resized. recreate makes its successor, which owns the line it replaced until the next
    recreate: the replaced line stays valid, untouched, for one more generation, and no chain grows beyond two.

    Threads: the constructor, recreate and destruction allocate or free and run only while the owner is not
    processing. write, readInterpolated, latestWindow, advance and clear allocate nothing and take no lock; they
    run on whichever thread the owner is using the line from (the audio thread while processing). */
class DelayLine
{
public:
    /** An empty line: 0 channels, length 0, no storage, no previous line. */
    DelayLine() = default;
    ~DelayLine();

    DelayLine (const DelayLine&) = delete;
    DelayLine& operator= (const DelayLine&) = delete;

    /** Makes the line that replaces current: numChannels channels of length zeros, write indices 0, owning
        current as its previous line. The line that current itself replaced is destroyed first, with its chain.
        Use: line = DelayLine::recreate (std::move (line), numChannels, length). */
    static std::unique_ptr<DelayLine> recreate (std::unique_ptr<DelayLine> current, int numChannels, int length);

    /** Every sample becomes 0 and every write index 0; an empty line stays empty. */
    void clear() noexcept;

    /** Stores x at the channel's write index (twice, in both halves). Does not advance. */
    void write (int channel, double x) noexcept;

    /** The sample delay steps before the one written last, 0 <= delay <= length - 1, a fraction interpolating
        linearly toward the older neighbour. Call after the write of the current step. */
    double readInterpolated (int channel, double delay) const noexcept;

    /** The contiguous run of length samples at positions w + 1 ... w + length. After a write at w it holds the last
        length samples oldest first; before that write, the last element is the oldest sample (the one the write
        replaces) and walking backward from it meets the newest and then the older ones. */
    const double* latestWindow (int channel) const noexcept;

    /** Moves the channel's write index on by one, back to 0 at the end. */
    void advance (int channel) noexcept;

    int getNumChannels() const noexcept { return channels; }
    int getLength() const noexcept { return length; }
    int getWriteIndex (int channel) const noexcept { return writeIndices[static_cast<std::size_t> (channel)]; }

    /** The line this one replaced, or null. */
    const DelayLine* getPrevious() const noexcept { return previous.get(); }

private:
    DelayLine (int numChannels, int lineLength, std::unique_ptr<DelayLine> replaced);

    int channels = 0;
    int length = 0;
    std::vector<std::vector<double>> buffers;
    std::vector<int> writeIndices;
    std::unique_ptr<DelayLine> previous;
};

} // namespace OVN
