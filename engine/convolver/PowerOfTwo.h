#pragma once

#include <cstdint>

namespace fftconvolver
{

/** The smallest power of two >= value (1 for 0 and 1): the block sizes of the convolvers. */
constexpr std::uint64_t nextPowerOfTwo (std::uint64_t value) noexcept
{
    std::uint64_t power = 1;

    while (power < value)
        power *= 2;

    return power;
}

} // namespace fftconvolver
