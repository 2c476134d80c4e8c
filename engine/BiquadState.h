#pragma once

#include "BiquadCoefficients.h"

namespace OVN
{

/** The two states of one channel of a BiquadCoefficients record, run in transposed direct form II:

        y  = b0 x + s1
        s1 = b1 x - a1 y + s2
        s2 = b2 x - a2 y

    The coefficients are passed on every call, so that one record (or a record that glides sample by sample)
    can drive the states of many channels. Allocates nothing and takes no lock: the audio thread runs it, the
    owner resets it while not processing. */
struct BiquadState
{
    double s1 = 0.0;
    double s2 = 0.0;

    double process (const BiquadCoefficients& c, double x) noexcept
    {
        const double y = c.b0 * x + s1;
        s1 = c.b1 * x - c.a1 * y + s2;
        s2 = c.b2 * x - c.a2 * y;
        return y;
    }

    void reset() noexcept
    {
        s1 = 0.0;
        s2 = 0.0;
    }
};

} // namespace OVN
