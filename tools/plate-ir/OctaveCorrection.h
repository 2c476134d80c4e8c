#pragma once

#include "ChainEnergy.h"

#include <fftw3.h>

namespace OVN::plate
{

/** A minimum-phase equaliser for an early response: gains in dB at the octave centres, linear in log
    frequency between them and constant beyond the outer ones, made minimum phase through the real cepstrum and
    applied by FFT. Its impulse response, of smooth gains an octave apart, is far shorter than the transform (four
    responses long), so the circular wrap is negligible.

    Construction plans the transforms and must not run alongside other FFTW planning; apply may run on many
    threads at once. */
class OctaveCorrection
{
public:
    OctaveCorrection (int length, double sampleRate);
    ~OctaveCorrection();

    OctaveCorrection (const OctaveCorrection&) = delete;
    OctaveCorrection& operator= (const OctaveCorrection&) = delete;

    /** x [0, length) through the equaliser of the given gains, in place; the output past length is dropped. */
    void apply (const OctaveLevels& gainsInDecibels, double* x) const;

private:
    int length;
    int fftSize;
    std::vector<double> octavePositions;   // log2 (f / 1 kHz) of each bin, clamped to the outer centres
    fftw_plan forward;
    fftw_plan inverse;
};

} // namespace OVN::plate
