#pragma once

#include "PlateModel.h"

namespace OVN::plate
{

/** Renders the early responses of one plate, unscaled: the velocity at the left and at the right pickup for a unit
    force impulse at the driver, as a sum over the plate's modes of

        A_k cos (w_k t) exp (-sigma_k t) exp (-t / (2 tau)),    sigma_k = 3 ln 10 / 10 s + eta (w_k) w_k / 2,

    with A_k = 4 / (rho h Lx Ly) phi_k (driver) phi_k (pickup) (the mass-normalised modal response) times the
    exciter's 60 Hz second-order high-pass magnitude and a cos^2 taper from 16 kHz to the top mode. The extra decay
    of time constant tau = 80 ms leaves the diffuse tail to take over. Only the samples that the engine plays are
    rendered, unfaded; every later one is zero. left and right hold length samples each. */
void renderEarlyPair (int material, int sizeIndex, double sampleRate, double* left, double* right, int length);

/** The samples of a material's early response that the engine plays. */
int playedLength (const Material& material, double sampleRate);

/** Ends an early response where the engine stops playing it, by a 10 ms cos^2 fade, and zeroes every later
    sample of x [0, length). */
void fadeEarlyResponse (const Material& material, double sampleRate, double* x, int length);

/** Energy time constant of the early response's extra decay, and the diffuse tail's level with it. */
constexpr double earlyDecayTime = 0.080;

} // namespace OVN::plate
