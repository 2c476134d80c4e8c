#include "ResponseSetChoice.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numeric>

namespace OVN
{
namespace
{
constexpr std::int64_t rate44k = 44100;
constexpr std::int64_t rate48k = 48000;

/** |a/b - x| compared with |c/d - x| for x = n/m, all in integers: true when a/b is strictly closer. */
bool isCloser (Ratio a, Ratio c, std::int64_t n, std::int64_t m) noexcept
{
    const auto distance = [n, m] (Ratio r) { return std::abs (r.numerator * m - n * r.denominator); };
    return distance (a) * c.denominator < distance (c) * a.denominator;
}
} // namespace

bool isSupportedSampleRate (double sampleRate) noexcept
{
    return sampleRate >= minimumSampleRate && sampleRate <= maximumSampleRate;
}

Ratio closestBoundedRatio (std::int64_t numerator, std::int64_t denominator, std::int64_t maximumTerm) noexcept
{
    assert (numerator > 0 && denominator > 0 && maximumTerm > 0);
    assert (numerator <= maximumTerm * denominator && denominator <= maximumTerm * numerator);

    // Convergents h/k of the continued fraction, with h(-2)/k(-2) = 0/1 and h(-1)/k(-1) = 1/0.
    Ratio older { 0, 1 };
    Ratio last { 1, 0 };
    std::int64_t n = numerator;
    std::int64_t d = denominator;

    for (;;)
    {
        const std::int64_t a = n / d;
        const Ratio next { older.numerator + a * last.numerator, older.denominator + a * last.denominator };

        if (next.numerator > maximumTerm || next.denominator > maximumTerm)
            break;

        older = last;
        last = next;
        const std::int64_t remainder = n - a * d;
        n = d;
        d = remainder;

        if (d == 0)
            return last;
    }

    // The semiconvergents between the last convergent that fits and the first that does not: the one with the
    // largest multiplier within the bound is the only other candidate for the closest fraction.
    const auto largestMultiplier = [maximumTerm] (std::int64_t base, std::int64_t step) {
        return step == 0 ? maximumTerm : (maximumTerm - base) / step;
    };
    const std::int64_t k = std::min (largestMultiplier (older.denominator, last.denominator),
                                     largestMultiplier (older.numerator, last.numerator));
    const Ratio semiconvergent { older.numerator + k * last.numerator, older.denominator + k * last.denominator };

    if (semiconvergent.numerator > 0 && isCloser (semiconvergent, last, numerator, denominator))
        return semiconvergent;

    return last;
}

ResponseSetChoice chooseResponseSet (double sampleRate) noexcept
{
    assert (isSupportedSampleRate (sampleRate));

    if (sampleRate == 44100.0)
        return { 44100.0, 1, 1, false };

    if (sampleRate == 48000.0)
        return { 48000.0, 1, 1, false };

    const auto f = static_cast<std::int64_t> (sampleRate);
    const std::int64_t g1 = std::gcd (rate44k, f);
    const std::int64_t g2 = std::gcd (rate48k, f);
    const std::int64_t base = g1 < g2 ? rate48k : rate44k;
    const std::int64_t g = std::max (g1, g2);

    ResponseSetChoice choice;
    choice.irBaseRate = static_cast<double> (base);
    auto down = base / g;
    auto up = static_cast<std::int64_t> (sampleRate / static_cast<double> (g));

    if (down > maximumConversionFactor || up > maximumConversionFactor)
    {
        // The common divisors say nothing here: either set may serve, by the closest ratio that fits. The
        // conversion costs in proportion to the up-factor, so when both are inaudibly close the one with the
        // smaller up-factor serves, otherwise the closer one; a tie takes 44.1 kHz.
        struct Candidate
        {
            std::int64_t base;
            Ratio ratio;
            double pitchError;
        };

        const auto candidate = [f] (std::int64_t setRate) {
            const Ratio r = closestBoundedRatio (f, setRate, maximumConversionFactor);
            const double ratio = static_cast<double> (r.numerator) / static_cast<double> (r.denominator);
            return Candidate { setRate, r, std::abs (ratio * static_cast<double> (setRate) / static_cast<double> (f) - 1.0) };
        };

        const Candidate a = candidate (rate44k);
        const Candidate b = candidate (rate48k);
        const bool bothInaudible = a.pitchError <= inaudiblePitchError && b.pitchError <= inaudiblePitchError;
        const Candidate& best = bothInaudible ? (b.ratio.numerator < a.ratio.numerator ? b : a)
                                              : (b.pitchError < a.pitchError ? b : a);

        choice.irBaseRate = static_cast<double> (best.base);
        up = best.ratio.numerator;
        down = best.ratio.denominator;
        choice.approximated = true;
    }

    choice.downFactor = static_cast<int> (down);
    choice.upFactor = static_cast<int> (up);
    return choice;
}

} // namespace OVN
