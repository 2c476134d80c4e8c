/*
 * Generates repeatable impulse responses and a balance table in memory. The constructor completes
 * the options with default generators, fills the sets for both rates and then the table, and
 * leaves view with raw pointers into storage and balance. Those pointers hold only while the
 * object lives and its buffers stay unmoved. Unit impulses can replace the noise, and one shared
 * instance serves tests that need no special content.
 */
#include "SyntheticImpulseResponses.h"

#include <cmath>
#include <cstdint>

namespace kx260::test
{
namespace
{
/** A deterministic hash noise in -1 ... 1 of (a, b, i). */
float noise (int a, int b, int i)
{
    auto x = static_cast<std::uint32_t> (a) * 0x9E3779B1u ^ static_cast<std::uint32_t> (b) * 0x85EBCA77u
             ^ static_cast<std::uint32_t> (i) * 0xC2B2AE3Du;
    x ^= x >> 15;
    x *= 0x2C1B3C6Du;
    x ^= x >> 12;
    x *= 0x297A2D39u;
    x ^= x >> 15;
    // Dividing by 2^31 maps 0 to -1 and 2^31 to 0; the largest values round up to exactly 1.
    return static_cast<float> (x) / 2147483648.0f - 1.0f;
}

SyntheticImpulseResponses::Options withDefaultGenerators (SyntheticImpulseResponses::Options o)
{
    if (! o.tail)
        o.tail = [] (double rate, int d, int i) {
            // Falls to e^-3, about 5 %, after 50 ms, which is sample 2400 at 48 kHz.
            return noise (static_cast<int> (rate), d, i) * static_cast<float> (std::exp (-3.0 * i / (0.05 * rate)));
        };

    if (! o.early)
        o.early = [] (double rate, int e, int i) {
            // The + 1 gives a different noise from the tail with the same index.
            return noise (static_cast<int> (rate) + 1, e, i) * static_cast<float> (std::exp (-i / (0.002 * rate)));
        };

    if (! o.balance)
        o.balance = [] (int p) {
            return std::pair<float, float> { static_cast<float> (p % 2), 0.0024f + 6.6535f * static_cast<float> (p) / 605.0f };
        };

    return o;
}
} // namespace

SyntheticImpulseResponses::SyntheticImpulseResponses() : SyntheticImpulseResponses (Options {}) {}

SyntheticImpulseResponses::SyntheticImpulseResponses (Options options)
{
    // Must come before fill, which calls the generators without checking that they are set.
    options = withDefaultGenerators (std::move (options));
    fill (view.set44k, 44100.0, options.tailLengths44k, options.earlyLength44k, options);
    fill (view.set48k, 48000.0, options.tailLengths48k, options.earlyLength48k, options);

    balance.resize (OVN::ir::numBalanceFloats);

    for (int p = 0; p < OVN::ir::numPairs; ++p)
    {
        const auto [flag, dB] = options.balance (p);
        // Flag and dB alternate: pair 3 sits at 6 and 7, so numBalanceFloats must be at least
        // twice numPairs.
        balance[static_cast<std::size_t> (2 * p)] = flag;
        balance[static_cast<std::size_t> (2 * p + 1)] = dB;
    }

    view.balanceTable = balance.data();
}

void SyntheticImpulseResponses::fill (OVN::ImpulseResponseSet& set, double rate,
                                      const std::array<int, OVN::ir::numTails>& tailLengths, int earlyLength,
                                      const Options& options)
{
    set.sampleRate = rate;
    set.earlyLength = earlyLength;

    for (int d = 0; d < OVN::ir::numTails; ++d)
    {
        auto& samples = storage.emplace_back (static_cast<std::size_t> (tailLengths[d]));

        for (int i = 0; i < tailLengths[d]; ++i)
            samples[static_cast<std::size_t> (i)] = options.tail (rate, d, i);

        set.tailImpulseResponses[d] = samples.data();
        set.tailLengths[d] = tailLengths[d];
    }

    for (int e = 0; e < OVN::ir::numEarly; ++e)
    {
        auto& samples = storage.emplace_back (static_cast<std::size_t> (earlyLength));

        for (int i = 0; i < earlyLength; ++i)
            samples[static_cast<std::size_t> (i)] = options.early (rate, e, i);

        set.earlyImpulseResponses[e] = samples.data();
    }
}

SyntheticImpulseResponses::Options SyntheticImpulseResponses::unitImpulses (int tailLength)
{
    // With 1 at sample 0 and zeros after it, convolution returns its input unchanged. tailLength
    // must be at least 1, or the tails hold no impulse.
    Options o;
    o.tailLengths44k.fill (tailLength);
    o.tailLengths48k.fill (tailLength);
    o.tail = [] (double, int, int i) { return i == 0 ? 1.0f : 0.0f; };
    o.early = [] (double, int, int i) { return i == 0 ? 1.0f : 0.0f; };
    o.balance = [] (int) { return std::pair<float, float> { 0.0f, 0.0f }; };
    return o;
}

const OVN::ImpulseResponseLibrary& sharedTestLibrary()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const SyntheticImpulseResponses responses;
    return responses.library();
}

} // namespace kx260::test
