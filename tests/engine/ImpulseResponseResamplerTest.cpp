/*
 * Checks the rate conversion of impulse responses by the factor up / down, first bit for bit
 * against a slow double-precision model, then by length, constant level and spectrum. The convert
 * helpers size the output, run the resampler and return the result; the overload that takes a
 * resampler lets one design serve several responses. The model interpolates, rounds to float and
 * then decimates, and the exact comparison depends on that order and that rounding.
 */
#include "TestSignals.h"
#include "ImpulseResponseResampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
using namespace OVN;
using kx260::test::amplitudeAt;

std::vector<float> convert (ImpulseResponseResampler& resampler, const std::vector<float>& x)
{
    // The output needs its final size before the call, because convert writes through a bare
    // pointer.
    const auto n = ImpulseResponseResampler::convertedLength (static_cast<std::int64_t> (x.size()), resampler.getDownFactor(),
                                                              resampler.getUpFactor());
    std::vector<float> y (static_cast<std::size_t> (n));
    resampler.convert (x.data(), static_cast<std::int64_t> (x.size()), y.data());
    return y;
}

std::vector<float> convert (const std::vector<float>& x, int down, int up)
{
    ImpulseResponseResampler resampler;
    resampler.design (down, up);
    return convert (resampler, x);
}

/** The conversion as its equations state it, in the slow form: both tables designed for this one call, the two
    stages streamed sample by sample through delay lines of 33 and 32 D + 1 doubles. */
std::vector<float> referenceConversion (const std::vector<float>& x, int down, int up)
{
    constexpr double pi = 3.141592653589793;

    // Builds a symmetric window of 32 * factor + 1 points as a cosine sum over Chebyshev
    // polynomial values. For factor 2 that is 65 points around n = 32, where each cosine is 1, so
    // s equals tSum and the window is exactly 1.
    const auto window = [pi] (int factor) {
        const int m = 32 * factor;
        const int size = m + 1;
        const int v = m / 2;
        const double x0 = std::cosh (8.982453499564576 / m);
        std::vector<double> t (static_cast<std::size_t> (v) + 1);
        double tSum = 0.0;

        for (int k = 1; k <= v; ++k)
        {
            const double z = x0 * std::cos (pi * k / size);
            // acos is real only up to 1, so a larger z takes the hyperbolic form of the same
            // polynomial. k / size stays below one half, which keeps z positive and the logarithm
            // valid.
            t[static_cast<std::size_t> (k)] = std::abs (z) <= 1.0 ? std::cos (m * std::acos (z))
                                                                  : std::cosh (m * std::log (z + std::sqrt (z * z - 1.0)));
            tSum += t[static_cast<std::size_t> (k)];
        }

        std::vector<double> w (static_cast<std::size_t> (size));

        for (int n = 0; n < size; ++n)
        {
            double s = 0.0;

            for (int k = 1; k <= v; ++k)
                s += t[static_cast<std::size_t> (k)] * std::cos (2.0 * pi * k * (n - v) / size);

            w[static_cast<std::size_t> (n)] = (1.0 + 0.0005023772863019159 * s) / (1.0 + 0.0005023772863019159 * tSum);
        }

        return w;
    };

    // The centre tap has argument 0, where the quotient would be 0 / 0, so its limit 1 is used.
    const auto sinc = [] (double a) { return std::abs (a) <= 2.220446049250313e-16 ? 1.0 : std::sin (a) / a; };

    std::vector<float> u;

    if (up < 2)
    {
        u = x;
    }
    else
    {
        const double omega = 2.9845130209103035 / up;
        const auto w = window (up);
        std::vector<double> line (33, 0.0);
        int position = 0;

        for (const float sample : x)
        {
            line[static_cast<std::size_t> (position)] = sample;

            // Phase p uses taps p, p + up, p + 2 up and so on. With up = 2, phase 0 steps through
            // taps 0 to 64 and phase 1 through 1 to 65.
            for (int p = 0; p < up; ++p)
            {
                double y = 0.0;

                for (int t = 0; t < 33; ++t)
                {
                    const int n = p + t * up;
                    // The filter ends at tap 32 * up, so for phases above 0 the last of the 33
                    // taps is 0 and w is not read past its end. The factor up makes up for
                    // spreading one input over up outputs.
                    const double tap = n > 32 * up ? 0.0 : sinc ((n - 16 * up) * omega) * (up * omega / pi) * w[static_cast<std::size_t> (n)];
                    y += tap * line[static_cast<std::size_t> ((position - t + 33) % 33)];
                }

                u.push_back (static_cast<float> (y));
            }

            position = (position + 1) % 33;
        }
    }

    if (down < 2)
        return u;

    const double omega = 2.9845130209103035 / down;
    const auto w = window (down);
    const int length = 32 * down + 1;
    std::vector<double> taps (static_cast<std::size_t> (length));

    for (int n = 0; n < length; ++n)
        taps[static_cast<std::size_t> (n)] = sinc ((n - 16 * down) * omega) * (omega / pi) * w[static_cast<std::size_t> (n)];

    // history[next] is the sample pushed `length` pushes ago, history[next - t] the one pushed t pushes ago.
    std::vector<double> history (static_cast<std::size_t> (length), 0.0);
    int next = 0;
    std::vector<float> result;

    // An incomplete last group is dropped: 4801 samples with down = 2 give 2400 results and the
    // last sample goes unused.
    for (std::size_t m = 0; m < u.size() / static_cast<std::size_t> (down); ++m)
    {
        double y = 0.0;
        // This slot holds the oldest sample, so tap 0 reaches furthest back. It is added first
        // because a floating-point sum depends on its order and the results must match to the bit.
        y += taps[0] * history[static_cast<std::size_t> (next)];

        for (int t = 1; t < length; ++t)
            y += taps[static_cast<std::size_t> (t)] * history[static_cast<std::size_t> ((next - t + length) % length)];

        // The group is pushed after its output is computed, so result m sees samples up to u[m *
        // down - 1] and result 0 sees a line of zeros.
        for (int i = 0; i < down; ++i)
        {
            history[static_cast<std::size_t> (next)] = u[m * static_cast<std::size_t> (down) + static_cast<std::size_t> (i)];
            next = (next + 1) % length;
        }

        result.push_back (static_cast<float> (y));
    }

    return result;
}

// The length is a base value: the test adds 37 samples per seed, so 3000 becomes 3037 and then
// 3074.
struct Factors
{
    int down;
    int up;
    int length;
};

TEST (ImpulseResponseResampler, BitIdenticalToTheSlowFormWithTablesDesignedOnce)
{
    // One resampler converts several responses with the tables of one design; each result equals the slow form,
    // which designs its tables for the call, to the last bit. The lengths make the decimation run in several chunks.
    const Factors cases[] = { { 1, 2, 3000 }, { 2, 1, 5000 }, { 3, 2, 10000 }, { 3, 4, 4800 }, { 1, 4, 700 },
                              { 6, 1, 13000 }, { 7, 6, 2000 }, { 147, 160, 1200 } };

    for (const auto& c : cases)
    {
        ImpulseResponseResampler resampler;
        resampler.design (c.down, c.up);

        for (unsigned seed = 1; seed <= 2; ++seed)
        {
            const auto x = kx260::test::whiteNoise (c.length + static_cast<int> (seed) * 37, seed);
            const auto fast = convert (resampler, x);
            const auto slow = referenceConversion (x, c.down, c.up);
            // The sizes must agree first, since memcmp reads fast.size() floats from both buffers.
            // Comparing bytes also tells 0.0 from -0.0, which == would not.
            ASSERT_EQ (fast.size(), slow.size()) << c.up << " / " << c.down;
            EXPECT_EQ (std::memcmp (fast.data(), slow.data(), fast.size() * sizeof (float)), 0)
                << c.up << " / " << c.down << ", response " << seed;
        }
    }
}

TEST (ImpulseResponseResampler, Lengths)
{
    const auto x = kx260::test::whiteNoise (4801, 3);
    const std::vector<float> x4800 (x.begin(), x.begin() + 4800);

    EXPECT_EQ (convert (x, 1, 2).size(), 2u * 4801u); // 88.2 kHz from 44.1 kHz: no decimation
    EXPECT_EQ (convert (x, 2, 1).size(), 4801u / 2u); // 22.05 kHz: no interpolation
    EXPECT_EQ (convert (x, 3, 2).size(), 2u * 4801u / 3u);
    EXPECT_EQ (convert (x4800, 3, 4).size(), 6400u);
    EXPECT_EQ (convert (std::vector<float> {}, 3, 2).size(), 0u);
    EXPECT_EQ (convert (x, 1, 1), x);

    // With decimation the first sample is always 0; without interpolation the first stage copies.
    EXPECT_EQ (convert (x, 2, 1)[0], 0.0f);
    EXPECT_EQ (convert (x, 3, 4)[0], 0.0f);
}

TEST (ImpulseResponseResampler, ConstantStaysConstant)
{
    const std::vector<float> ones (400, 1.0f);
    const auto y = convert (ones, 1, 2);

    // Once the interpolation line has filled, the two phases each sum to within 1e-4 of 1.
    for (std::size_t i = 2 * 33; i < y.size(); ++i)
        EXPECT_NEAR (y[i], 1.0f, 1e-4f) << i;

    // The two phases use different taps and sum to slightly different values; equal neighbours
    // would suggest that one set of taps served both.
    EXPECT_NE (y[2 * 33], y[2 * 33 + 1]);

    const auto z = convert (std::vector<float> (3000, 1.0f), 3, 2);

    // Output i lies at about 1.5 i interpolated samples. The 33-sample line and the 97 decimation
    // taps have filled by about output 55, so 200 is well past the ramp.
    for (std::size_t i = 200; i < z.size(); ++i)
        EXPECT_NEAR (z[i], 1.0f, 2e-4f) << i;
}

struct SineCase
{
    double baseRate;
    int down;
    int up;
    double frequency;
};

TEST (ImpulseResponseResampler, SineKeepsItsFrequency)
{
    const SineCase cases[] = { { 44100.0, 1, 2, 1000.0 }, { 48000.0, 3, 2, 1000.0 }, { 44100.0, 2, 1, 5000.0 },
                               { 48000.0, 3, 4, 7000.0 }, { 44100.0, 147, 160, 3000.0 } };

    for (const auto& c : cases)
    {
        // The output has to be analysed at its own rate, for example 44100 * 160 / 147 = 48000; at
        // the base rate the peak would appear at the wrong frequency.
        const double rate = c.baseRate * c.up / c.down;
        const auto y = convert (kx260::test::sine (c.frequency, c.baseRate, 8000, 1.0), c.down, c.up);
        // The middle half of the output leaves out the filters' start-up, which would lower the
        // measured amplitude.
        const auto start = static_cast<std::int64_t> (y.size() / 4);
        const auto length = static_cast<std::int64_t> (y.size() / 2);
        SCOPED_TRACE (rate);

        // The strongest component within 100 Hz, in 1 Hz steps, is where the sine was.
        double peakFrequency = 0.0;
        double peak = 0.0;

        for (double f = c.frequency - 100.0; f <= c.frequency + 100.0; f += 1.0)
        {
            const double a = amplitudeAt (y, f, rate, start, length);

            if (a > peak)
            {
                peak = a;
                peakFrequency = f;
            }
        }

        EXPECT_NEAR (peakFrequency, c.frequency, 1.0);
        EXPECT_NEAR (peak, 1.0, 0.01);

        // The image that upsampling leaves at the old rate minus the frequency is filtered out (72 dB windows).
        if (c.up > 1 && c.baseRate - c.frequency < rate / 2)
        {
            // Of these cases the first gets here: its image at 44100 - 1000 = 43100 Hz lies below
            // half the new rate, 44100 Hz. For 48000 Hz with 3 and 2 the image at 47000 Hz is
            // above 16000 Hz.
            EXPECT_LT (amplitudeAt (y, c.baseRate - c.frequency, rate, start, length), 1e-3);
        }
    }
}

} // namespace
