/*
 * Runs whole signals through the engine in place, block by block, with a hook for parameter
 * changes before each block.
 */
#include "EngineTestSupport.h"

#include <algorithm>

namespace kx260::test
{

void render (OVN::KX260Dsp& engine, Channels& channels, const std::vector<int>& blockSizes,
             const std::function<void (std::int64_t)>& beforeBlock)
{
    const auto length = static_cast<std::int64_t> (channels.front().size());
    std::vector<float*> pointers (channels.size());
    std::size_t next = 0;

    for (std::int64_t position = 0; position < length;)
    {
        // The last block is cut to what is left: 1000 samples in sizes 256 and 512 run as 256, 512
        // and 232. At least one size must be positive, or the loop never ends.
        const int n = static_cast<int> (std::min<std::int64_t> (blockSizes[next], length - position));
        next = (next + 1) % blockSizes.size();

        if (beforeBlock)
            beforeBlock (position);

        for (std::size_t c = 0; c < channels.size(); ++c)
            pointers[c] = channels[c].data() + position;

        engine.process (n, pointers.data(), pointers.data());
        position += n;
    }
}

} // namespace kx260::test
