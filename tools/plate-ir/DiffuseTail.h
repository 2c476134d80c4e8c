#pragma once

#include "PlateModel.h"

#include <vector>

namespace OVN::plate
{

/** The diffuse part of the tails at one sample rate: a reference steel plate (0.5 mm, Lx = 2 m) whose modes have
    equal magnitude and hashed random phases and decay at

        sigma (f, d) = sigma0 (d) + beta f,    sigma0 (d) = 3 ln 10 / (0.9 D_d),

    D_d being the length of Damper d's tail at 44.1 kHz in seconds, and beta such that the T60 at 8 kHz is 2.5 s
    at Damper 9. Every rate samples the same continuous model. Its mean square at the start is 1 / (tau fs), so
    that an early response of energy time constant tau, convolved with it, continues at the early response's
    initial level when the early window ends. */
class DiffuseTail
{
public:
    explicit DiffuseTail (double sampleRate);

    /** Adds samples [start, start + count) of Damper setting damper to out. A mode whose envelope is below
        -120 dB at start is left out. */
    void render (int damper, int start, int count, double* out) const;

    /** The oscillator count times the sample count of that render: its cost. */
    double renderCost (int damper, int start, int count) const;

    /** sigma (f, d) in 1/s. */
    static double decayRate (int damper, double frequency);

private:
    std::size_t audibleModes (int damper, int start) const;

    double sampleRate;
    double amplitude;
    std::vector<PlateMode> modes;
    std::vector<double> phases;
};

} // namespace OVN::plate
