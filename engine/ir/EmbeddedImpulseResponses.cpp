#include "ImpulseResponseSets.h"

#include <cstddef>

static_assert (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the embedded floats are little-endian");

// Defined by EmbeddedImpulseResponseData.S, which includes the generated file.
extern "C" __attribute__ ((visibility ("hidden"))) const float kx260ImpulseResponseData[OVN::ir::embeddedFloatCount];

namespace OVN
{
namespace
{
/** The view of one set whose floats start at first: ten tails in Damper order, then the early responses. */
constexpr ImpulseResponseSet makeSet (double sampleRate, const float* first,
                                      const std::array<int, ir::numTails>& tailLengths, int earlyLength)
{
    ImpulseResponseSet set {};
    set.sampleRate = sampleRate;
    const float* p = first;
    for (std::size_t d = 0; d < tailLengths.size(); ++d)
    {
        set.tailImpulseResponses[d] = p;
        set.tailLengths[d] = tailLengths[d];
        p += tailLengths[d];
    }
    for (auto& early : set.earlyImpulseResponses)
    {
        early = p;
        p += earlyLength;
    }
    set.earlyLength = earlyLength;
    return set;
}

constexpr int offset48k = ir::setFloatCount (ir::tailLengths44k, ir::earlyLength44k);
constexpr int offsetBalance = offset48k + ir::setFloatCount (ir::tailLengths48k, ir::earlyLength48k);

// Built by the compiler from address constants: no code runs to make it, so it is valid before main and needs no
// guard when first used.
constexpr ImpulseResponseLibrary library {
    makeSet (44100.0, kx260ImpulseResponseData, ir::tailLengths44k, ir::earlyLength44k),
    makeSet (48000.0, kx260ImpulseResponseData + offset48k, ir::tailLengths48k, ir::earlyLength48k),
    kx260ImpulseResponseData + offsetBalance
};
} // namespace

const ImpulseResponseLibrary& embeddedImpulseResponses()
{
    return library;
}

} // namespace OVN
