#pragma once

#include <fftw3.h>

#include <mutex>

namespace fftconvolver
{

/** The planner flags of every FFTW plan of the convolvers, chosen by measurement (bench/RealFFTBench.cpp and
    bench/ConvolverBench.cpp): plans that FFTW times (FFTW_MEASURE) run the transforms of the convolvers' sizes
    0 to 20 % faster, which moves the convolvers' cost by less than this machine's noise, while the first plan of each
    size takes 50 ms to 1 s to make and differs from run to run. Estimated plans take 0.5 to 4 ms. */
constexpr unsigned plannerFlags = FFTW_ESTIMATE;

/** Held while making or destroying FFTW plans. FFTW's planner is not thread-safe, and several plug-in instances
    prepare their convolvers on different threads: every planner call of the process goes through this one mutex.
    The first lock also installs FFTW's own planner lock, so that other code in the host process that plans with the
    same FFTW library cannot race with ours either. Never taken while processing. */
class FFTWPlannerLock
{
public:
    FFTWPlannerLock();

private:
    std::lock_guard<std::mutex> lock;
};

} // namespace fftconvolver
