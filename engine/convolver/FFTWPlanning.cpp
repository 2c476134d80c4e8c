/*
 * Routes FFTW planning through one process-wide mutex, created on first use, and installs FFTW's
 * own planner lock once.
 */
#include "FFTWPlanning.h"

namespace fftconvolver
{
namespace
{
std::mutex& plannerMutex()
{
    static std::mutex mutex;
    return mutex;
}
} // namespace

FFTWPlannerLock::FFTWPlannerLock() : lock (plannerMutex())
{
    static const bool installed = [] { fftwf_make_planner_thread_safe(); return true; }();
    (void) installed;
}

} // namespace fftconvolver
