#include "EngineTestSupport.h"
#include "KX260Dsp.h"
#include "ParameterIndex.h"
#include "convolver/ProductPaths.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
using namespace OVN;

struct Change
{
    double seconds;
    int parameter;
    float value;
};

struct SharedTailCase
{
    const char* name;
    int blockSize;
    int inputChannels;
    std::vector<Change> changes;
    double silentFrom; // seconds; the input is silent from here to the end
    double length;
    double rightSilentUntil = 0.0; // seconds; the right input is silent up to here, the left not
};

enum class Tails
{
    sharedAndPaired, // the engine's way: a slot's two chains share spectra and form their products in one pass
    sharedSeparate,
    ofTheirOwn
};

/** The engine's output through process at 48 kHz, noise, Mix at 1 and the case's parameter changes. */
std::vector<float> render (const SharedTailCase& c, Tails tails)
{
    constexpr double fs = 48000.0;
    KX260Dsp engine;

    if (tails == Tails::ofTheirOwn)
        KX260DspInspector::keepSlotTailsApart (engine);

    if (tails == Tails::sharedSeparate)
        KX260DspInspector::runSlotTailsSeparately (engine);

    engine.prepare (fs, c.blockSize, c.inputChannels, 2);
    engine.setParameter (ParameterIndex::mix, 1.0f);

    std::mt19937 generator (7);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    std::vector<float> left (static_cast<std::size_t> (c.blockSize));
    std::vector<float> right (left.size());
    std::vector<float> output;
    std::size_t nextChange = 0;

    for (int position = 0; position < static_cast<int> (c.length * fs); position += c.blockSize)
    {
        for (; nextChange < c.changes.size() && c.changes[nextChange].seconds * fs <= position; ++nextChange)
            engine.setParameter (c.changes[nextChange].parameter, c.changes[nextChange].value);

        const bool silent = position >= static_cast<int> (c.silentFrom * fs);

        for (std::size_t i = 0; i < left.size(); ++i)
        {
            left[i] = silent ? 0.0f : noise (generator);
            const float r = noise (generator);
            right[i] = silent || position < static_cast<int> (c.rightSilentUntil * fs) ? 0.0f : r;
        }

        float* channels[] = { left.data(), right.data() };
        engine.process (c.blockSize, channels, channels);
        output.insert (output.end(), left.begin(), left.end());
        output.insert (output.end(), right.begin(), right.end());
    }

    return output;
}

class KX260DspSharedTail : public ::testing::TestWithParam<SharedTailCase>
{
};

TEST_P (KX260DspSharedTail, SharedAndPairedGiveTheOutputOfTailsWithSpectraOfTheirOwn)
{
    const auto& c = GetParam();
    const auto expected = kx260::test::bitsOf (render (c, Tails::ofTheirOwn));
    EXPECT_EQ (kx260::test::bitsOf (render (c, Tails::sharedSeparate)), expected);
    EXPECT_EQ (kx260::test::bitsOf (render (c, Tails::sharedAndPaired)), expected);
}

// Plate Mode 0 "Mono" (the second chain of the current slot idles, so that the two chains of a slot run out of
// step), 1 "Mono2Stereo", 2 "Stereo". Changes closer than the deferral come to one selection.
INSTANTIATE_TEST_SUITE_P (
    Table, KX260DspSharedTail,
    ::testing::Values (
        SharedTailCase { "StereoCrossFadeModeChangesAndSilence", 64, 2,
                         { { 0.1, ParameterIndex::plateSize, 0.7f }, { 1.4, ParameterIndex::plateMode, 1.0f },
                           { 2.6, ParameterIndex::plateMode, 2.0f }, { 3.8, ParameterIndex::damper, 3.0f },
                           { 5.6, ParameterIndex::material, 1.0f } },
                         5.0, 7.5 },
        SharedTailCase { "StereoWithOneChannelSilentAtFirst", 64, 2,
                         { { 0.1, ParameterIndex::damper, 9.0f }, { 1.2, ParameterIndex::plateSize, 0.4f } },
                         2.6, 3.5, 0.9 },
        SharedTailCase { "MonoToStereoAndBack", 100, 2,
                         { { 0.0, ParameterIndex::plateMode, 0.0f }, { 0.5, ParameterIndex::damper, 9.0f },
                           { 1.7, ParameterIndex::plateMode, 2.0f }, { 2.9, ParameterIndex::damper, 5.0f },
                           { 4.1, ParameterIndex::plateMode, 0.0f }, { 5.3, ParameterIndex::plateMode, 1.0f } },
                         6.0, 7.0 },
        SharedTailCase { "FullRingAtLargeBlocks", 512, 1,
                         { { 0.0, ParameterIndex::plateMode, 1.0f }, { 0.3, ParameterIndex::damper, 9.0f },
                           { 1.4, ParameterIndex::damper, 2.0f }, { 2.5, ParameterIndex::plateSize, 0.2f },
                           { 3.6, ParameterIndex::plateMode, 2.0f }, { 4.7, ParameterIndex::damper, 8.0f },
                           { 5.8, ParameterIndex::plateMode, 0.0f } },
                         6.5, 8.0 }),
    [] (const ::testing::TestParamInfo<SharedTailCase>& info) { return std::string (info.param.name); });
} // namespace
