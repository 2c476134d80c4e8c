/*
 * Builds each of the two cuts by designing a boost of the same shape and inverting its
 * coefficients, while the final high shelf is used as designed.
 */
#include "VoicingFilters.h"

#include "FilterDesign.h"

namespace OVN
{

std::array<BiquadCoefficients, 3> designVoicingFilters (double sampleRate) noexcept
{
    // Both cuts are the inverses of boosts by these amplitudes (+4.34 dB and +11.5 dB).
    constexpr double shelfAmplitude = 1.2838077704724755;
    constexpr double peakAmplitude = 1.9386526359522074;

    std::array<BiquadCoefficients, 3> filters;
    // The gain argument is the amplitude squared: 1.2838 squared is about 1.648, or 4.34 dB.
    designBilinearBiquad (filters[0], FilterType::lowShelf, sampleRate, 53.9, 0.71, shelfAmplitude * shelfAmplitude);
    filters[0] = filters[0].inverse();
    designBilinearBiquad (filters[1], FilterType::peak, sampleRate, 129.0, 0.34, peakAmplitude * peakAmplitude);
    filters[1] = filters[1].inverse();
    designBilinearBiquad (filters[2], FilterType::firstOrderHighShelf, sampleRate, 1560.0, 1.0, 10.0);
    return filters;
}

} // namespace OVN
