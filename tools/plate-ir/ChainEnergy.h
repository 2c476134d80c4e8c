#pragma once

#include <fftw3.h>

#include <vector>

namespace OVN::plate
{

/** The energy of unit-variance white noise after an early response e and a tail t in series: the energy of the
    impulse response e * t, computed exactly as

        sum_l R_e (l) R_t (l)    over |l| < the early response's length,

    from the autocorrelations R of both, each by FFT. Construction plans the transforms and must not run alongside
    other FFTW planning; energyAfter may run on many threads at once. */
class ChainEnergy
{
public:
    ChainEnergy (const std::vector<double>& tail, int earlyLength);
    ~ChainEnergy();

    ChainEnergy (const ChainEnergy&) = delete;
    ChainEnergy& operator= (const ChainEnergy&) = delete;

    double energyAfter (const double* early) const;

private:
    int earlyLength;
    int fftSize;
    std::vector<double> tailAutocorrelation;   // lags 0 to earlyLength - 1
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
