/*
 * Checks the layout and contents of the embedded impulse response floats through the pointers that
 * embeddedImpulseResponses() hands out. The layout test walks one cursor from the start symbol to
 * the end symbol, through both rate sets and then the balance table. The other tests read the
 * values: a raw scan for non-finite samples, the zeros past the played part of the early
 * responses, and the ranges of the balance pairs.
 */
#include "ImpulseResponseSets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

// The ends of the embedded bytes, from the assembler file that includes them.
extern "C" const float kx260ImpulseResponseData[];
// Marks one past the last float, so it serves as a bound and must not be read.
extern "C" const float kx260ImpulseResponseDataEnd[];

namespace
{
using namespace OVN;

const ImpulseResponseSet& setAt (int rate)
{
    return rate == 0 ? embeddedImpulseResponses().set44k : embeddedImpulseResponses().set48k;
}

/** The samples of the early response that the engine plays: 100 ms, but 35 ms of Aluminum and 60 ms of Titanium. */
int playedEarlyLength (int material, int earlyLength)
{
    // The materials are told apart by index: 1 is Aluminum and 5 is Titanium.
    const double fraction = material == 1 ? 0.35 : (material == 5 ? 0.6 : 1.0);
    // Rounds a partial sample up: 0.35 * 4410 = 1543.5 gives 1544. The small subtraction keeps a
    // product that floating-point error lifts just above a whole number, such as 0.35 * 4800 =
    // 1680, from gaining a sample.
    return static_cast<int> (std::ceil (fraction * earlyLength - 1.0e-6));
}
} // namespace

TEST (EmbeddedImpulseResponses, SetsLieEndToEndInTheEmbeddedOrder)
{
    const auto& library = embeddedImpulseResponses();
    // Subtracting float pointers counts floats, not bytes.
    EXPECT_EQ (kx260ImpulseResponseDataEnd - kx260ImpulseResponseData, 16349611);
    EXPECT_EQ (ir::embeddedFloatCount, 16349611);

    // The cursor is not reset between rates, so the 48 kHz set must begin exactly where the 44.1
    // kHz set ends.
    const float* expected = kx260ImpulseResponseData;
    for (int rate = 0; rate < 2; ++rate)
    {
        const auto& set = setAt (rate);
        const auto& lengths = rate == 0 ? ir::tailLengths44k : ir::tailLengths48k;
        EXPECT_EQ (set.sampleRate, rate == 0 ? 44100.0 : 48000.0);
        EXPECT_EQ (set.earlyLength, rate == 0 ? 4410 : 4800);
        for (int d = 0; d < ir::numTails; ++d)
        {
            EXPECT_EQ (set.tailLengths[d], lengths[d]);
            EXPECT_EQ (set.tailImpulseResponses[d], expected) << "tail " << d;
            expected += set.tailLengths[d];
        }
        for (int e = 0; e < ir::numEarly; ++e)
        {
            // Ends the test at the first mismatch, instead of reporting one for each later
            // response.
            ASSERT_EQ (set.earlyImpulseResponses[e], expected) << "early " << e;
            expected += set.earlyLength;
        }
    }
    EXPECT_EQ (library.balanceTable, expected);
    EXPECT_EQ (library.balanceTable + ir::numBalanceFloats, kx260ImpulseResponseDataEnd);

    EXPECT_EQ (setAt (0).tailLengths[9], 396854);
    EXPECT_EQ (setAt (1).tailLengths[9], 480033);
    EXPECT_EQ (ir::earlyIndex (5, 100, 0), 1210);
    EXPECT_EQ (ir::earlyIndex (5, 100, 1), 1211);
}

TEST (EmbeddedImpulseResponses, EverySampleIsFinite)
{
    std::ptrdiff_t firstBad = -1;
    for (const float* p = kx260ImpulseResponseData; p < kx260ImpulseResponseDataEnd && firstBad < 0; ++p)
        if (! std::isfinite (*p))
            firstBad = p - kx260ImpulseResponseData;
    EXPECT_EQ (firstBad, -1);
}

TEST (EmbeddedImpulseResponses, EarlyResponsesAreSilentWhereTheEngineStopsPlayingThem)
{
    for (int rate = 0; rate < 2; ++rate)
    {
        const auto& set = setAt (rate);
        for (int e = 0; e < ir::numEarly; ++e)
        {
            // Both channels of every size of a material are adjacent, so the division drops size
            // and channel: entry 1210 gives material 5.
            const int material = e / (2 * ir::numSizes);
            const int played = playedEarlyLength (material, set.earlyLength);
            const float* x = set.earlyImpulseResponses[e];
            for (int n = played; n < set.earlyLength; ++n)
                ASSERT_EQ (x[n], 0.0f) << "rate " << rate << ", early " << e << ", sample " << n;
            // The fade ends at the last played sample; the one before it is still above zero.
            EXPECT_NE (x[played / 2], 0.0f);
        }
    }
}

TEST (EmbeddedImpulseResponses, BalancePairsHoldAFlagAndAnAttenuation)
{
    const float* table = embeddedImpulseResponses().balanceTable;
    float lowest = 1.0e9f, highest = -1.0e9f;
    for (int p = 0; p < ir::numPairs; ++p)
    {
        const float db = table[2 * p + 1];
        // The flag names the channel to attenuate: 1 the left, 0 the right.
        EXPECT_TRUE (table[2 * p] == 0.0f || table[2 * p] == 1.0f) << "pair " << p;
        // Infinity would pass the sign comparison alone, hence the finite check.
        EXPECT_TRUE (std::isfinite (db) && db >= 0.0f) << "pair " << p;
        lowest = std::min (lowest, db);
        highest = std::max (highest, db);
    }
    std::printf ("balance attenuations from %.4f dB to %.4f dB\n", static_cast<double> (lowest),
                 static_cast<double> (highest));
}
