#pragma once

namespace OVN
{

/** One second-order section,

        H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2),

    with the leading denominator coefficient normalised to 1. First-order sections leave b2 and a2 at 0.
    The fields keep the order in which the designers write them: b0, b1, a1, b2, a2.

    A plain value: any thread may copy it. BiquadState runs it. */
struct BiquadCoefficients
{
    double b0 = 1.0;
    double b1 = 0.0;
    double a1 = 0.0;
    double b2 = 0.0;
    double a2 = 0.0;

    /** The section whose response is the reciprocal of this one's: numerator and denominator exchanged and
        renormalised by the old b0. A cut is designed as the inverse of the boost by the reciprocal gain. */
    BiquadCoefficients inverse() const noexcept
    {
        BiquadCoefficients r;
        r.b0 = 1.0 / b0;
        r.b1 = a1 / b0;
        r.a1 = b1 / b0;
        r.b2 = a2 / b0;
        r.a2 = b2 / b0;
        return r;
    }
};

} // namespace OVN
