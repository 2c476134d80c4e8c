#include "FilterDesign.h"

#include <algorithm>
#include <cmath>

// The expressions below keep the design equations' order of operations term for term, so that each line reads
// against its equation; a rewrite that reorders them moves the coefficients in their last bits. The tests check
// the designs by their responses (the bilinear ones against their analogue prototypes across the band, the
// matched ones against theirs where they are matched) and by the exact identities: a plain gain for other type
// codes, the bilinear design for the unmatched types in designFilter, a matched cut as the inverse of its boost.

namespace OVN
{
namespace
{
constexpr double pi = 3.141592653589793;
constexpr double twoPi = 6.283185307179586;

double square (double x) noexcept { return x * x; }

double fourthRoot (double x) noexcept { return std::sqrt (std::sqrt (x)); }

/** The bilinear transform's frequency warping, for w in radians per second, and its inverse. */
struct Warping
{
    double fs;

    double warp (double w) const noexcept { return std::tan (w / (2.0 * fs)); }
    double unwarp (double t) const noexcept { return 2.0 * fs * std::atan (t); }
};

void normalise (BiquadCoefficients& out, double B0, double B1, double B2, double A0, double A1, double A2) noexcept
{
    out.b0 = B0 / A0;
    out.b1 = B1 / A0;
    out.a1 = A1 / A0;
    out.b2 = B2 / A0;
    out.a2 = A2 / A0;
}

/** Second-order low-pass prototype |H(w)|^2 = 1 / ((1 - (w/w0)^2)^2 + (w / (q w0))^2), matched in gain at the
    Nyquist frequency, at DC and at the frequency where the prototype's squared magnitude equals the Nyquist gain
    (or at the resonance peak when q is above 1/sqrt 2). */
void designMatchedLowPass (BiquadCoefficients& out, double fs, double f, double q, double g) noexcept
{
    const Warping warping { fs };
    const double w0 = twoPi * f;

    const auto denominator = [w0, q] (double w) { return square (1.0 - square (w / w0)) + square (w / (q * w0)); };
    const auto magnitude = [&] (double w) { return 1.0 / std::sqrt (denominator (w)); };
    const auto power = [&] (double w) { return 1.0 / denominator (w); };

    // Prototype gain at the Nyquist frequency pi fs, with x = (pi fs) / w0.
    const double x = fs / (2.0 * f);
    double G1 = 1.0 / std::sqrt (square (1.0 - x * x) + square (x / q));

    // G1 = 1 would make the matching equations 0 / 0.
    if (std::abs (G1 - 1.0) < 1e-6)
        G1 = G1 < 1.0 ? 0.999999 : 1.000001;

    double k;

    if (q > 0.7071077811865476)
    {
        const double wp = std::min (w0 * std::sqrt (1.0 - 1.0 / (2.0 * q * q)), 3.1258846903218442 * fs);
        const double Gp = magnitude (wp);
        const double M = std::max (Gp, 1.000001 * G1);
        const double t = std::clamp (std::abs (warping.warp (wp)), 1e-6, 1e6);
        k = t * fourthRoot ((M * M - G1 * G1) / (M * M - 1.0));
    }
    else
    {
        // y = (w / w0)^2 at which the prototype's squared magnitude equals G1.
        const double q2 = q * q;
        const double y = ((2.0 - 1.0 / q2) + std::sqrt (4.0 / G1 + (1.0 - 4.0 * q2) / (q2 * q2))) / 2.0;
        const double wc = w0 * std::sqrt (y);
        k = std::min (fourthRoot (1.0 - G1 * G1) * w0 / (2.0 * fs), warping.warp (wc));
    }

    const double wa = warping.unwarp (k);
    const double wb = warping.unwarp (k / std::sqrt (G1));
    const double Pa = power (wa);
    const double Pb = power (wb);
    const double delta = Pa - Pb;
    const double r = square (G1 - 1.0);

    const double m = std::sqrt (G1 * delta / ((Pb + G1) * r));
    const double o = std::sqrt (G1 * G1 * delta / (r * (G1 + Pa) * Pb));

    const double K = k * k;
    const double rootG1 = std::sqrt (G1);
    normalise (out,
               g * m * (o * G1 + o * K + rootG1 * k),
               2.0 * g * m * o * (K - G1),
               g * m * (o * G1 + o * K - rootG1 * k),
               o * (m * K + k + m),
               2.0 * o * m * (K - 1.0),
               o * (m * K - k + m));
}

/** Second-order high-pass prototype |H(w)| = 1 / sqrt ((1 - (w0/w)^2)^2 + (w0 / (q w))^2), matched in gain at
    wm = min (w0, 0.85 pi fs) and at the frequency sqrt (wm), taken in radians per second. */
void designMatchedHighPass (BiquadCoefficients& out, double fs, double f, double q, double g) noexcept
{
    const Warping warping { fs };
    const double w0 = twoPi * f;

    const auto magnitude = [w0, q] (double w)
    { return 1.0 / std::sqrt (square (1.0 - square (w0 / w)) + square (w0 / (q * w))); };

    const double wm = std::min (w0, 0.85 * pi * fs);
    const double ws = std::sqrt (wm);

    const double tm = warping.warp (wm);
    const double ts = warping.warp (ws);
    const double Gm = magnitude (wm);
    const double Gs = magnitude (ws);

    const double D = std::max (square (Gm / Gs * ts) - tm * tm, 1e-6);
    const double z = std::sqrt (D) * ts / (tm * tm - ts * ts);

    const double u = g * Gm / z;
    const double A0 = tm * tm + tm / z + 1.0;

    out.b0 = u / A0;
    out.b1 = -2.0 * u / A0;
    out.a1 = 2.0 * (tm * tm - 1.0) / A0;
    out.b2 = u / A0;
    out.a2 = (tm * tm - tm / z + 1.0) / A0;
}

/** Second-order high-shelf prototype, with y = (w/w0)^2 and v = (w / (w0 q))^2:
        |H(w)|^2 = ((1 - g y)^2 + g v) / ((1 - y)^2 + v),
    1 at DC and g toward high frequencies. Matched in gain at the Nyquist frequency and at wm = min (w0, 0.7 pi fs);
    the shelf's slope is refined by a fixed number of rounds. A gain below 1 takes the same path. */
void designMatchedHighShelf (BiquadCoefficients& out, double fs, double f, double q, double g) noexcept
{
    const Warping warping { fs };
    const double w0 = twoPi * f;

    const auto power = [w0, q, g] (double w)
    {
        const double y = square (w / w0);
        const double v = square (w / (w0 * q));
        return (square (1.0 - g * y) + g * v) / (square (1.0 - y) + v);
    };

    const double Gn = std::sqrt (power (pi * fs));

    const double wm = std::min (w0, 0.7 * pi * fs);
    const double J = warping.warp (wm);
    const double T = J / std::sqrt (Gn);

    const double w1 = warping.unwarp (J);
    const double w2 = warping.unwarp (T);
    const double C = std::sqrt (power (w1));
    const double D = 1.0 / std::sqrt (power (w2));

    const double G = 1.0 / Gn;
    const double F = square (Gn - 1.0);
    const double E = square (G - 1.0);

    // Always eight rounds, so that the cost of a design is fixed.
    double s = std::sqrt (Gn / (q * q) + F);
    double p = 0.0;

    for (int round = 0; round < 8; ++round)
    {
        p = std::sqrt (G / square (C / s) + E);
        s = std::sqrt (Gn / square (D / p) + F);
    }

    const double Cq = C / s;
    p = std::sqrt (E + G / (Cq * Cq));

    const double Y = T * T;
    const double X = T * p / D;

    normalise (out,
               Gn * (Y + X + 1.0),
               2.0 * Gn * (Y - 1.0),
               Gn * (Y - X + 1.0),
               J * J + J / Cq + 1.0,
               2.0 * (J * J - 1.0),
               J * J - J / Cq + 1.0);
}

/** Second-order peak prototype with centre gain G,
        |H(w)|^2 = (q^2 (w^2 - w0^2)^2 + G^2 w0^2 w^2) / (q^2 (w^2 - w0^2)^2 + w0^2 w^2),
    matched in gain at DC, at the Nyquist frequency and at wm = min (w0, 0.999 pi fs). A gain below 1 designs the
    boost by its reciprocal and returns that record inverted. */
void designMatchedPeak (BiquadCoefficients& out, double fs, double f, double q, double g) noexcept
{
    const Warping warping { fs };
    const bool cut = g < 1.0;

    const double G = std::max (cut ? 1.0 / g : g, 1.000001);
    const double w0 = twoPi * f;
    const double q2 = q * q;
    const double G2 = G * G;

    const auto power = [w0, q2, G2] (double w)
    {
        const double spread = q2 * square (w * w - w0 * w0);
        return (spread + G2 * (w0 * w0) * (w * w)) / (spread + (w0 * w0) * (w * w));
    };

    const double wm = std::min (w0, 3.1384510609362035 * fs);

    const double U = power (wm);
    const double M = std::sqrt (U);
    const double N = M;

    const double S1 = (G2 - N + 4.0 * q2 * (N - 1.0)) * (G2 - N);
    const double S2 = G2 - N + 2.0 * q2 * (N - 1.0);
    const double S3 = 2.0 * (S2 - std::sqrt (S1)) / (N - 1.0);

    const double V = warping.warp (w0 * std::sqrt (S3) / (2.0 * q));

    // The prototype's gain at pi fs, expanded in powers of pi with these two rounded values of pi^4.
    const double pi2 = 9.869604401089358;
    const double fs2 = fs * fs;
    const double w02 = w0 * w0;
    const double Gn = std::sqrt ((pi2 * fs2 * w02 * G2 + w02 * w02 * q2 - 2.0 * q2 * pi2 * fs2 * w02
                                  + fs2 * fs2 * q2 * 97.40909103400242)
                                 / (pi2 * fs2 * w02 + w02 * w02 * q2 - 2.0 * q2 * pi2 * fs2 * w02
                                    + fs2 * fs2 * q2 * 97.40909103400243));

    const double L = std::min (Gn, 1.0 + 0.999999 * (M - 1.0));

    const double W = square (warping.warp (wm)) * std::sqrt ((U - L * L) / (U - 1.0));
    const double Bw = 2.0 * W * (U - L - std::sqrt ((U - 1.0) * (U - L * L)));

    const double V2 = V * V;
    const double O = std::sqrt ((Bw * V2 + square (V2 - W) * N - square (L * V2 - W)) / ((U - N) * V2));
    const double R = std::sqrt (U * (O * O) - Bw);

    const double N0 = L + W + R;
    const double N1 = -2.0 * (L - W);
    const double N2 = L - R + W;
    const double D0 = W + 1.0 + O;
    const double D1 = -2.0 * (1.0 - W);
    const double D2 = W + 1.0 - O;

    if (cut)
        normalise (out, D0, D1, D2, N0, N1, N2);
    else
        normalise (out, N0, N1, N2, D0, D1, D2);
}

} // namespace

void designBilinearBiquad (BiquadCoefficients& out, FilterType type, double sampleRate, double frequency, double q,
                           double gain) noexcept
{
    const double fs = sampleRate;
    const double g = gain;

    const double limit = 0.995 * fs / 2.0;
    const double fc = frequency < limit ? frequency : limit;

    const double w = twoPi * fc / fs;
    const double c = std::cos (w);
    const double s = std::sin (w);
    const double alpha = s / (2.0 * q);
    const double A = std::sqrt (g);

    double B0 = 1.0, B1 = 0.0, B2 = 0.0, A0 = 1.0, A1 = 0.0, A2 = 0.0, k = g;

    switch (type)
    {
        case FilterType::firstOrderLowShelf:
            B0 = g * s + c + 1.0;
            B1 = g * s - (c + 1.0);
            A0 = s + c + 1.0;
            A1 = s - (c + 1.0);
            k = 1.0;
            break;

        case FilterType::firstOrderHighShelf:
            B0 = g * (c + 1.0) + s;
            B1 = s - g * (c + 1.0);
            A0 = s + c + 1.0;
            A1 = s - (c + 1.0);
            k = 1.0;
            break;

        case FilterType::firstOrderAllPass:
            B0 = s - (c + 1.0);
            B1 = s + c + 1.0;
            A0 = s + c + 1.0;
            A1 = s - (c + 1.0);
            break;

        case FilterType::lowPass:
            B0 = (1.0 - c) / 2.0;
            B1 = 1.0 - c;
            B2 = (1.0 - c) / 2.0;
            A0 = 1.0 + alpha;
            A1 = -2.0 * c;
            A2 = 1.0 - alpha;
            break;

        case FilterType::highPass:
            B0 = (1.0 + c) / 2.0;
            B1 = -(1.0 + c);
            B2 = (1.0 + c) / 2.0;
            A0 = 1.0 + alpha;
            A1 = -2.0 * c;
            A2 = 1.0 - alpha;
            break;

        case FilterType::bandPass:
            B0 = alpha;
            B1 = 0.0;
            B2 = -alpha;
            A0 = 1.0 + alpha;
            A1 = -2.0 * c;
            A2 = 1.0 - alpha;
            break;

        case FilterType::notch:
            B0 = 1.0;
            B1 = -2.0 * c;
            B2 = 1.0;
            A0 = 1.0 + alpha;
            A1 = -2.0 * c;
            A2 = 1.0 - alpha;
            break;

        case FilterType::allPass:
            B0 = 1.0 - alpha;
            B1 = -2.0 * c;
            B2 = 1.0 + alpha;
            A0 = 1.0 + alpha;
            A1 = -2.0 * c;
            A2 = 1.0 - alpha;
            break;

        case FilterType::lowShelf:
        {
            const double slope = 2.0 * std::sqrt (A) * alpha;
            B0 = A * ((A + 1.0) - (A - 1.0) * c + slope);
            B1 = 2.0 * A * ((A - 1.0) - (A + 1.0) * c);
            B2 = A * ((A + 1.0) - (A - 1.0) * c - slope);
            A0 = (A + 1.0) + (A - 1.0) * c + slope;
            A1 = -2.0 * ((A - 1.0) + (A + 1.0) * c);
            A2 = (A + 1.0) + (A - 1.0) * c - slope;
            k = 1.0;
            break;
        }

        case FilterType::highShelf:
        {
            const double slope = 2.0 * std::sqrt (A) * alpha;
            B0 = A * ((A + 1.0) + (A - 1.0) * c + slope);
            B1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * c);
            B2 = A * ((A + 1.0) + (A - 1.0) * c - slope);
            A0 = (A + 1.0) - (A - 1.0) * c + slope;
            A1 = 2.0 * ((A - 1.0) - (A + 1.0) * c);
            A2 = (A + 1.0) - (A - 1.0) * c - slope;
            k = 1.0;
            break;
        }

        case FilterType::peak:
            B0 = 1.0 + alpha * A;
            B1 = -2.0 * c;
            B2 = 1.0 - alpha * A;
            A0 = 1.0 + alpha / A;
            A1 = -2.0 * c;
            A2 = 1.0 - alpha / A;
            k = 1.0;
            break;
    }

    out.b0 = k * B0 / A0;
    out.b1 = k * B1 / A0;
    out.a1 = A1 / A0;
    out.b2 = k * B2 / A0;
    out.a2 = A2 / A0;
}

void designFilter (BiquadCoefficients& out, FilterType type, double sampleRate, double frequency, double q,
                   double gain) noexcept
{
    switch (type)
    {
        case FilterType::lowPass:   designMatchedLowPass (out, sampleRate, frequency, q, gain); return;
        case FilterType::highPass:  designMatchedHighPass (out, sampleRate, frequency, q, gain); return;
        case FilterType::highShelf: designMatchedHighShelf (out, sampleRate, frequency, q, gain); return;
        case FilterType::peak:      designMatchedPeak (out, sampleRate, frequency, q, gain); return;
        default:                    designBilinearBiquad (out, type, sampleRate, frequency, q, gain); return;
    }
}

} // namespace OVN
