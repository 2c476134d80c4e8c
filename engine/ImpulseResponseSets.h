#pragma once

#include <array>

namespace OVN
{

/** Layout of the embedded impulse responses: two sets (44.1 kHz and 48 kHz) of ten tails, one per Damper setting,
    and 1,212 early responses of 100 ms (a left and a right one for each of six materials at 101 plate sizes), plus
    one balance table of 606 (flag, dB) pairs shared by both sets. */
namespace ir
{
constexpr int numTails = 10;
constexpr int numMaterials = 6;
constexpr int numSizes = 101;
constexpr int numPairs = numMaterials * numSizes;   // 606
constexpr int numEarly = 2 * numPairs;               // 1212
constexpr int numBalanceFloats = 2 * numPairs;       // 1212

constexpr std::array<int, numTails> tailLengths44k { 41663, 133630, 189667, 202893, 249518,
                                                     256126, 287874, 329488, 372452, 396854 };
constexpr std::array<int, numTails> tailLengths48k { 45344, 145445, 206429, 220825, 271569,
                                                     278762, 313320, 358609, 405378, 480033 };
constexpr int earlyLength44k = 4410;
constexpr int earlyLength48k = 4800;

/** Pair index of a material (0..5) and plate size (0..100). */
constexpr int pairIndex (int material, int size) noexcept { return numSizes * material + size; }

/** Early response index: left (channel 0) before right (channel 1). */
constexpr int earlyIndex (int material, int size, int channel) noexcept { return 2 * pairIndex (material, size) + channel; }

/** Floats of one set as embedded: its ten tails in Damper order, then its early responses in index order. */
constexpr int setFloatCount (const std::array<int, numTails>& tailLengths, int earlyLength) noexcept
{
    int count = numEarly * earlyLength;
    for (int length : tailLengths)
        count += length;
    return count;
}

/** Embedded order: the 44.1 kHz set, the 48 kHz set, then the balance table. */
constexpr int embeddedFloatCount = setFloatCount (tailLengths44k, earlyLength44k)
                                   + setFloatCount (tailLengths48k, earlyLength48k) + numBalanceFloats;
static_assert (embeddedFloatCount == 16349611);

/** The engine scales every tail's output by this factor, in single precision; the tails are stored divided by it. */
constexpr float wetFactor = 0.014f;

/** The wet gain by sample rate (`wetRateGain`): the data is levelled so that each set, played at its own rate with
    this gain, keeps white noise at unit level through early response and tail (Damper 4). */
constexpr double wetRateGain (double sampleRate) noexcept
{
    if (sampleRate < 48000.0)
        return 1.0;
    if (sampleRate < 88200.0)
        return 0.6894455931709226;
    if (sampleRate < 96000.0)
        return 0.24266100950824154;
    if (sampleRate < 176400.0)
        return 0.1798870915128788;
    if (sampleRate < 192000.0)
        return 0.06237348354824192;
    return 0.04786300923226385;
}
} // namespace ir

/** A read-only view of one set of responses at one sample rate. Counts are fixed by the layout above; lengths are
    fields so that tests can hand the engine small sets of the same layout. */
struct ImpulseResponseSet
{
    double sampleRate = 0.0;
    std::array<const float*, ir::numTails> tailImpulseResponses {};
    std::array<int, ir::numTails> tailLengths {};
    std::array<const float*, ir::numEarly> earlyImpulseResponses {};
    int earlyLength = 0;
};

/** Both sets and the balance table (flag, dB pairs; flag 1 attenuates the left wet channel, 0 the right). */
struct ImpulseResponseLibrary
{
    ImpulseResponseSet set44k;
    ImpulseResponseSet set48k;
    const float* balanceTable = nullptr;
};

/** The sets compiled into the module. Valid for the life of the program; any thread may call it at any time (it
    allocates nothing and takes no lock). */
const ImpulseResponseLibrary& embeddedImpulseResponses();

} // namespace OVN
