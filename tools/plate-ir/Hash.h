#pragma once

#include <cstdint>

namespace OVN
{

/** The generator's random numbers: pure functions of their inputs, so that the data does not depend on a library's
    random-number engine or distribution (those differ between standard library versions), nor on thread order. */
namespace hash
{
/** The SplitMix64 finaliser: a bijection of 64-bit words whose every output bit depends on every input bit. */
constexpr std::uint64_t mix (std::uint64_t x) noexcept
{
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    x ^= x >> 31;
    return x;
}

/** A hash of a seed and three integers (a mode's indices and which quantity is drawn). */
constexpr std::uint64_t combine (std::uint64_t seed, std::uint64_t a, std::uint64_t b, std::uint64_t c) noexcept
{
    constexpr std::uint64_t golden = 0x9e3779b97f4a7c15ull;
    return mix (mix (mix (seed + golden * (a + 1)) + golden * (b + 1)) + golden * (c + 1));
}

/** The top 53 bits of a hash as a double uniform in [0, 1). */
constexpr double unitInterval (std::uint64_t h) noexcept
{
    return static_cast<double> (h >> 11) * 0x1.0p-53;
}
} // namespace hash

} // namespace OVN
