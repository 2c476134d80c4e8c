#pragma once

#include <fftw3.h>

#include <array>
#include <vector>

namespace OVN::plate
{

/** The octave bands of the balance: 125 Hz to 16 kHz, each from c / sqrt 2 up to c sqrt 2. */
constexpr std::array<double, 8> octaveCentres { 125.0, 250.0, 500.0, 1000.0, 2000.0, 4000.0, 8000.0, 16000.0 };
constexpr std::size_t referenceOctave = 3;   // 1 kHz
using OctaveLevels = std::array<double, octaveCentres.size()>;

/** White noise through an early response e and a tail t in series. Its energy is that of the impulse response
    e * t, computed exactly as

        sum_l R_e (l) R_t (l)    over |l| < the early response's length,

    from the autocorrelations R of both, each by FFT; the energy in an octave band is the same sum with t's
    autocorrelation band-limited to that octave. Construction plans the transforms and must not run alongside
    other FFTW planning; the other members may run on many threads at once. */
class ChainEnergy
{
public:
    ChainEnergy (const std::vector<double>& tail, int earlyLength, double sampleRate);
    ~ChainEnergy();

    ChainEnergy (const ChainEnergy&) = delete;
    ChainEnergy& operator= (const ChainEnergy&) = delete;

    double energyAfter (const double* early) const;

    /** Wet over dry per octave for white noise, in dB relative to the 1 kHz octave. */
    OctaveLevels balanceAfter (const double* early) const;

private:
    std::vector<double> earlyAutocorrelation (const double* early) const;

    int earlyLength;
    int fftSize;
    std::vector<double> tailAutocorrelation;                                 // lags 0 to earlyLength - 1
    std::array<std::vector<double>, octaveCentres.size()> bandAutocorrelations;   // the same, per octave
    OctaveLevels bandWidths {};                                              // the bins of each octave
    fftw_plan forward;
    fftw_plan inverse;
};

/** R_x (l) for l in [0, numLags), by the FFT of x zero-padded to fftSize >= length + numLags - 1, with plans made
    for arrays of that size. */
std::vector<double> autocorrelation (const double* x, int length, int numLags, int fftSize, fftw_plan forward,
                                     fftw_plan inverse);

/** The smallest power of two not below n. */
int nextPowerOfTwo (int n);

} // namespace OVN::plate
