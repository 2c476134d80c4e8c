#include "FilterDesign.h"

#include "BiquadResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <vector>

// Every filter that the engine designs, with the engine's own arguments, at every sample rate it may run at:
// the fixed filters of preparation, the bass cut over its whole range and the three EQ laws over theirs.

using OVN::BiquadCoefficients;
using OVN::FilterType;

namespace
{
std::vector<double> sampleRates()
{
    std::vector<double> rates;
    for (int fs = 8000; fs <= 384000; fs += 250)
        rates.push_back (fs);

    for (const double fs : { 8001.0, 11025.0, 22050.0, 44101.0, 47999.0, 88200.0, 176400.0, 352800.0, 383999.0 })
        rates.push_back (fs);

    return rates;
}

/** Normalised parameter values as the engine receives them: a grid over 0 ... 1 and the single-precision
    neighbours of 0.5, where the EQ gains approach 1 from either side. */
std::vector<float> parameterValues()
{
    std::vector<float> values;
    for (int i = 0; i <= 1000; ++i)
        values.push_back (static_cast<float> (i) / 1000.0f);

    float below = 0.5f, above = 0.5f;
    for (int i = 0; i < 64; ++i)
    {
        below = std::nextafter (below, 0.0f);
        above = std::nextafter (above, 1.0f);
        values.push_back (below);
        values.push_back (above);
    }
    return values;
}

BiquadCoefficients bilinear (FilterType type, double fs, double f, double q, double gain)
{
    BiquadCoefficients c;
    OVN::designBilinearBiquad (c, type, fs, f, q, gain);
    return c;
}

BiquadCoefficients matched (FilterType type, double fs, double f, double q, double gain)
{
    BiquadCoefficients c;
    OVN::designFilter (c, type, fs, f, q, gain);
    return c;
}

/** The EQ law: a boost by d = max (g, 1 / g), inverted when g < 1. */
BiquadCoefficients eqDesign (const std::function<BiquadCoefficients (double)>& boost, float value)
{
    const double g = std::pow (10.0, (30.0 * static_cast<double> (value) - 15.0) / 20.0);
    const auto c = boost (g > 1.0 ? g : 1.0 / g);
    return g < 1.0 ? c.inverse() : c;
}

/** Collects the unstable designs so that one failure lists the first few instead of flooding the log. */
class StabilityReport
{
public:
    void check (const char* filter, double fs, double value, const BiquadCoefficients& c)
    {
        ++designs;
        if (kx260::test::hasPolesInsideUnitCircle (c))
            return;

        if (++failures <= 10)
            messages << filter << " at " << fs << " Hz, value " << value << ": a1 " << c.a1 << ", a2 " << c.a2
                     << ", b0 " << c.b0 << ", pole radius " << kx260::test::largestPoleRadius (c) << "\n";
    }

    int designs = 0;
    int failures = 0;
    std::ostringstream messages;
};
} // namespace

TEST (FilterStability, FixedFiltersOfPreparation)
{
    StabilityReport report;

    for (const double fs : sampleRates())
    {
        report.check ("mute low-pass", fs, 0.0, bilinear (FilterType::lowPass, fs, 20.0, 0.71, 0.01));
        const double voicing1 = 1.2838077704724755; // +4.34 dB, designed as a boost by its square and inverted
        const double voicing2 = 1.9386526359522074; // +11.5 dB, likewise
        report.check ("voicing filter 1", fs, 0.0,
                      bilinear (FilterType::lowShelf, fs, 53.9, 0.71, voicing1 * voicing1).inverse());
        report.check ("voicing filter 2", fs, 0.0,
                      bilinear (FilterType::peak, fs, 129.0, 0.34, voicing2 * voicing2).inverse());
        report.check ("voicing filter 3", fs, 0.0,
                      bilinear (FilterType::firstOrderHighShelf, fs, 1560.0, 0.71, 10.0));
        report.check ("meter low-pass", fs, 0.0, bilinear (FilterType::lowPass, fs, 2.0, 0.45, 1.0));
    }

    EXPECT_EQ (report.failures, 0) << report.messages.str();
}

TEST (FilterStability, BassCutAndEqualiserOverTheirWholeRange)
{
    StabilityReport report;
    const auto values = parameterValues();

    for (const double fs : sampleRates())
        for (const float v : values)
        {
            // The bass cut frequency is formed in single precision, as the parameter arrives.
            const double bassCutFrequency = static_cast<double> (990.0f * v + 10.0f);
            report.check ("bass cut", fs, v,
                          bilinear (FilterType::highPass, fs, bassCutFrequency, 0.7071067811865475, 1.0));

            const auto eq1 = [fs] (double d) { return bilinear (FilterType::firstOrderLowShelf, fs, 200.0, 0.71, d); };
            const auto eq2 = [fs] (double d) { return matched (FilterType::peak, fs, 400.0, 0.3, d); };
            const auto eq3 = [fs] (double d) { return matched (FilterType::highShelf, fs, 900.0, 0.14, d); };
            report.check ("EQ 1", fs, v, eqDesign (eq1, v));
            report.check ("EQ 2", fs, v, eqDesign (eq2, v));
            report.check ("EQ 3", fs, v, eqDesign (eq3, v));
        }

    EXPECT_EQ (report.failures, 0) << report.messages.str();
    EXPECT_GT (report.designs, 6000000);
}

TEST (FilterStability, CriterionRejectsPolesOnOrOutsideTheUnitCircle)
{
    using kx260::test::hasPolesInsideUnitCircle;
    const auto denominator = [] (double a1, double a2) { return BiquadCoefficients { 1.0, 0.0, a1, 0.0, a2 }; };

    EXPECT_TRUE (hasPolesInsideUnitCircle (denominator (-1.0, 0.25)));        // double pole at 0.5
    EXPECT_TRUE (hasPolesInsideUnitCircle (denominator (-1.9999, 0.99995)));  // close to DC, just inside
    EXPECT_FALSE (hasPolesInsideUnitCircle (denominator (-2.0, 1.0)));        // double pole at 1
    EXPECT_FALSE (hasPolesInsideUnitCircle (denominator (0.0, 1.0)));         // poles at +-j
    EXPECT_FALSE (hasPolesInsideUnitCircle (denominator (-1.5, -0.5)));       // real poles at 1.78 and -0.28
    EXPECT_FALSE (hasPolesInsideUnitCircle (denominator (std::nan (""), 0.0)));
}
