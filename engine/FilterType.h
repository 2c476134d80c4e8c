#pragma once

#include <cstdint>

namespace OVN
{

/** The type codes that both filter designers take. Any other code designs a plain gain (b0 = gain, the other
    four coefficients 0); such codes are made with static_cast. */
enum class FilterType : std::int32_t
{
    firstOrderLowShelf = 3,  // gain: linear gain at DC, 1 at Nyquist
    firstOrderHighShelf = 4, // gain: linear gain at Nyquist, 1 at DC
    firstOrderAllPass = 5,   // gain: overall factor
    lowPass = 6,             // gain: overall factor
    highPass = 7,            // gain: overall factor
    bandPass = 8,            // gain: overall factor on a peak gain of 1
    notch = 9,               // gain: overall factor
    allPass = 10,            // gain: overall factor
    lowShelf = 11,           // gain: linear gain of the shelf
    highShelf = 12,          // gain: linear gain of the shelf
    peak = 13                // gain: linear gain at the centre frequency
};

} // namespace OVN
