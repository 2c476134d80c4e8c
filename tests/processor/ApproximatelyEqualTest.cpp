/*
 * Holds one comparison rule to the same results for float and double: a single template builds a
 * table of pairs from the type's own limits, and the two tests instantiate it. The pairs put
 * differences just inside and clearly outside a tolerance that grows with the numbers. The later
 * rows cover the surroundings of zero, a difference that overflows, and non-finite values.
 */
#include "ApproximatelyEqual.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
template <typename FloatType>
void expectComparisonRule()
{
    using Limits = std::numeric_limits<FloatType>;
    const auto one = FloatType (1);
    // At 48000 neighbouring numbers lie much further apart than epsilon itself, so the pair of
    // neighbours fails unless the tolerance is scaled by the magnitude.
    const auto rate = FloatType (48000);

    struct Case
    {
        FloatType a, b;
        bool equal;
    };

    const Case cases[] = {
        { one, one, true },
        { rate, std::nextafter (rate, Limits::infinity()), true },
        { rate, rate * (one + 4 * Limits::epsilon()), false },
        // Scaled by the larger magnitude, so negative numbers compare like positive ones.
        { -rate, std::nextafter (-rate, -Limits::infinity()), true },
        { -one, -one - Limits::epsilon(), true },
        { -one, -one - 4 * Limits::epsilon(), false },
        // Absolute tolerance: the smallest normal number.
        { FloatType (0), Limits::denorm_min(), true },
        { FloatType (0), Limits::min(), true },
        { FloatType (0), 2 * Limits::min(), false },
        { -Limits::min(), FloatType (0), true },
        // A difference that overflows is no small difference.
        { Limits::max(), -Limits::max(), false },
        // Non-finite values compare exactly.
        { Limits::infinity(), Limits::infinity(), true },
        { -Limits::infinity(), -Limits::infinity(), true },
        { Limits::infinity(), -Limits::infinity(), false },
        { Limits::infinity(), Limits::max(), false },
        { Limits::quiet_NaN(), Limits::quiet_NaN(), false },
        { one, Limits::quiet_NaN(), false },
    };

    for (const auto& c : cases)
    {
        // Each pair is compared in both orders, as the result must not depend on which argument
        // comes first.
        EXPECT_EQ (OVN::approximatelyEqual (c.a, c.b), c.equal) << c.a << " vs " << c.b;
        EXPECT_EQ (OVN::approximatelyEqual (c.b, c.a), c.equal) << c.b << " vs " << c.a;
    }
}
} // namespace

TEST (ApproximatelyEqual, DoublePrecision) { expectComparisonRule<double>(); }

TEST (ApproximatelyEqual, SinglePrecision) { expectComparisonRule<float>(); }
