#include "KX260Dsp.h"
#include "ParameterIndex.h"
#include "convolver/ProductPaths.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
using namespace OVN;

/** Three seconds through process, 64-sample blocks at 48 kHz, "Aluminum" (an early response that ends at 35 ms):
    noise with a Plate Size change after the first block, so that a cross-fade runs, then silence from 1.8 s, so
    that the retired slot's input and then the current slot's fall silent. */
std::vector<float> render()
{
    constexpr double fs = 48000.0;
    constexpr int blockSize = 64;
    KX260Dsp engine;
    engine.prepare (fs, blockSize, 2, 2);
    engine.setParameter (ParameterIndex::mix, 1.0f);
    engine.setParameter (ParameterIndex::material, 1.0f);

    std::mt19937 generator (3);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    std::vector<float> left (blockSize);
    std::vector<float> right (blockSize);
    std::vector<float> output;

    for (int b = 0; b < static_cast<int> (3.0 * fs) / blockSize; ++b)
    {
        const bool silent = b * blockSize >= static_cast<int> (1.8 * fs);

        for (int i = 0; i < blockSize; ++i)
        {
            left[static_cast<std::size_t> (i)] = silent ? 0.0f : noise (generator);
            right[static_cast<std::size_t> (i)] = silent ? 0.0f : noise (generator);
        }

        if (b == 1)
            engine.setParameter (ParameterIndex::plateSize, 0.7f);

        float* channels[] = { left.data(), right.data() };
        engine.process (blockSize, channels, channels);
        output.insert (output.end(), left.begin(), left.end());
        output.insert (output.end(), right.begin(), right.end());
    }

    return output;
}

TEST (KX260DspProductPaths, EveryPathGivesTheSameOutputThroughACrossFadeAndSilence)
{
    std::vector<float> fourWide;

    {
        kx260::test::ScopedProductPath forced (fftconvolver::ProductPath::fourWide);
        fourWide = render();
    }

    for (auto path : kx260::test::supportedProductPaths())
    {
        if (path == fftconvolver::ProductPath::fourWide)
            continue;

        SCOPED_TRACE (fftconvolver::getProductPathName (path));
        kx260::test::ScopedProductPath forced (path);
        EXPECT_EQ (kx260::test::bitsOf (render()), kx260::test::bitsOf (fourWide));
    }
}
} // namespace
