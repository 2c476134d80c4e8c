#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace OVN::plate
{

/** A plate material: Young's modulus E (Pa), density rho (kg/m^3), Poisson's ratio nu, thickness h (m), its
    internal loss (a hysteretic loss factor eta and the time constant tau_v of a viscous, Kelvin-Voigt loss), and
    the length of early response that the engine plays (it zeroes the rest). */
struct Material
{
    const char* name;
    double youngsModulus;
    double density;
    double poissonRatio;
    double thickness;
    double lossFactor;
    double viscousLossTime;
    double earlyWindowSeconds;

    /** eta (w) = eta + w tau_v: a mode of angular frequency w decays at eta (w) w / 2 through the material. */
    double lossFactorAt (double angularFrequency) const;

    /** kappa = sqrt (D / (rho h)) with the bending stiffness D = E h^3 / (12 (1 - nu^2)), in m^2/s: a bending
        wave of angular frequency w has the wavenumber sqrt (w / kappa). */
    double kappa() const;
};

/** In the order of the Material parameter's choices. */
extern const std::array<Material, 6> materials;

/** Positions as fractions of the plate's two side lengths. */
struct PlatePoint
{
    double x;
    double y;
};

constexpr PlatePoint driverPosition { 0.413, 0.447 };
constexpr PlatePoint leftPickupPosition { 0.187, 0.771 };
constexpr PlatePoint rightPickupPosition { 0.797, 0.163 };

/** A thin (Kirchhoff) rectangular plate with simply supported edges. */
struct Plate
{
    double kappa;
    double lengthX;
    double lengthY;

    /** A plate of side lengths Lx and Lx / 2^0.95. An exact 2:1 plate puts every mode frequency on one lattice, so
        that the tail repeats itself every few seconds. */
    static Plate withLength (double kappa, double lengthX);

    /** The plate of the plate-size index s (0 to 100): Lx = 1 + 1.5 s / 100 m. */
    static Plate ofSize (const Material& material, int sizeIndex);

    /** The mean distance of neighbouring mode frequencies, 2 kappa / (Lx Ly) Hz: the mode count below f is
        Lx Ly 2 pi f / (4 pi kappa), a quarter circle in wavenumber space. */
    double meanModeSpacing() const noexcept { return 2.0 * kappa / (lengthX * lengthY); }
};

struct PlateMode
{
    int m;
    int n;
    double frequency;   // Hz

    /** sin (m pi x) sin (n pi y): the simply supported mode shape at a point given as fractions of the sides. */
    double shapeAt (PlatePoint point) const;
};

/** The lowest mode frequency the model keeps. */
constexpr double lowestModeFrequency = 20.0;

/** The highest mode frequency the model keeps at a sample rate: min (20 kHz, 0.45 fs). */
double highestModeFrequency (double sampleRate);

/** Every mode (m, n) whose frequency w_mn / (2 pi), w_mn = kappa ((m pi / Lx)^2 + (n pi / Ly)^2), moved by up to
    +-0.3 of the mean mode spacing by a hash of (seed, m, n), lies in [20 Hz, maxFrequency]; sorted by that
    frequency (ties by m, then n). The jitter breaks the exact degeneracies and lattice structure of the ideal plate. */
std::vector<PlateMode> plateModes (const Plate& plate, double maxFrequency, std::uint64_t seed);

} // namespace OVN::plate
