#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace OVN
{

/** Whether two numbers are equal up to rounding: finite a and b are equal when |a − b| is at most the smallest
    normal number of the type, or at most the type's epsilon times max (|a|, |b|). A non-finite value equals only
    an identical one (infinity equals infinity of the same sign; a NaN equals nothing).

    The toolkit's own approximatelyEqual of this version scales by max (a, b) rather than by the larger magnitude,
    so it fails for negative numbers; this is the rule the processor and the editor use. Any thread. */
template <typename FloatType>
[[nodiscard]] bool approximatelyEqual (FloatType a, FloatType b) noexcept
{
    static_assert (std::is_floating_point_v<FloatType>);

    if (! (std::isfinite (a) && std::isfinite (b)))
        return a == b;

    const auto difference = std::abs (a - b);

    return difference <= std::numeric_limits<FloatType>::min()
        || difference <= std::numeric_limits<FloatType>::epsilon() * std::max (std::abs (a), std::abs (b));
}

} // namespace OVN
