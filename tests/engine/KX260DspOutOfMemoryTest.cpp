#include "AllocationCounter.h"
#include "EngineTestSupport.h"
#include "SyntheticImpulseResponses.h"

#include <gtest/gtest.h>

#include <limits>

// Preparations that run out of memory: an allocation fails as it does when memory is exhausted.
namespace
{
using namespace OVN;
using namespace kx260::test;

constexpr double fs = 48000.0;
constexpr int blockSize = 256;

/** The calls of operator new that a new engine's preparation makes. */
std::size_t allocationsOfPrepare (int maxBlock)
{
    KX260Dsp engine (sharedTestLibrary());
    const ScopedAllocationFailure none (std::numeric_limits<std::size_t>::max());
    engine.prepare (fs, maxBlock, 2, 2);
    return none.calls();
}

Channels renderNoise (KX260Dsp& engine, std::int64_t samples)
{
    Channels audio { whiteNoise (samples, 9u, 0.25), whiteNoise (samples, 10u, 0.25) };
    render (engine, audio, { blockSize });
    return audio;
}

void expectPassThrough (KX260Dsp& engine)
{
    EXPECT_FALSE (KX260DspInspector (engine).rendering());
    const Channels input { whiteNoise (1000, 9u, 0.25), whiteNoise (1000, 10u, 0.25) };
    auto audio = input;
    render (engine, audio, { blockSize });
    EXPECT_EQ (audio, input);
    EXPECT_EQ (engine.getMeterValue (0), 0.0);
    engine.setParameter (ParameterIndex::mix, 1.0f); // ignored
}

TEST (KX260DspOutOfMemory, FailedFirstPreparationPassesThroughUntilOneSucceeds)
{
    // The allocation that fails is the first, the second, one in the middle or the last of the preparation. The
    // engine throws nothing, keeps nothing of what it built and passes the input through; the next preparation with
    // the same arguments renders as a new engine's first.
    const auto total = allocationsOfPrepare (blockSize);
    ASSERT_GT (total, 100u);

    KX260Dsp fresh (sharedTestLibrary());
    fresh.prepare (fs, blockSize, 2, 2);
    const auto expected = renderNoise (fresh, 24000);

    for (const std::size_t failure : { std::size_t { 0 }, std::size_t { 1 }, total / 2, total - 1 })
    {
        SCOPED_TRACE (testing::Message() << "allocation " << failure << " of " << total << " fails");
        KX260Dsp engine (sharedTestLibrary());
        {
            const ScopedAllocationFailure outOfMemory (failure);
            EXPECT_NO_THROW (engine.prepare (fs, blockSize, 2, 2));
            EXPECT_GT (outOfMemory.failures(), 0u);
        }

        const KX260DspInspector inspect (engine);
        EXPECT_EQ (inspect.slotEarlyResponse (0).capacity(), 0u);
        EXPECT_EQ (inspect.impulseResponses().tailImpulseResponses[0], nullptr);
        expectPassThrough (engine);

        engine.prepare (fs, blockSize, 2, 2);
        EXPECT_TRUE (inspect.rendering());
        EXPECT_EQ (renderNoise (engine, 24000), expected);
    }
}

TEST (KX260DspOutOfMemory, FailedLaterPreparationRendersAgainOnceOneSucceeds)
{
    // A preparation for a new block size fails in the middle; the one after it renders as if the failed one had
    // succeeded and the engine had been prepared again with the same settings.
    const auto total = allocationsOfPrepare (512);
    KX260Dsp engine (sharedTestLibrary()), reference (sharedTestLibrary());

    for (auto* e : { &engine, &reference })
    {
        e->prepare (fs, blockSize, 2, 2);
        renderNoise (*e, 12000);
    }

    {
        const ScopedAllocationFailure outOfMemory (total / 3);
        engine.prepare (fs, 512, 2, 2);
    }

    expectPassThrough (engine);
    engine.prepare (fs, 512, 2, 2);
    reference.prepare (fs, 512, 2, 2);
    reference.prepare (fs, 512, 2, 2);
    EXPECT_EQ (renderNoise (engine, 72000), renderNoise (reference, 72000));
}

} // namespace
