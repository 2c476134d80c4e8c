#pragma once

#include <vector>

namespace OVN::plate
{

/** Generates every embedded float in the embedded order: the 44.1 kHz set (ten tails, 1,212 early responses), the
    48 kHz set, then the balance table.

    Tails are stored through the inverse of the engine's voicing chain at the set's rate and divided by the engine's
    wet factor, so that the engine's wet path plays the plate model itself. Each early pair is scaled, both
    channels by one factor, so that unit white noise through the left response, the Damper 4 tail, the wet factor,
    the voicing and the set's wet rate gain comes out at unit RMS. The balance pair holds which channel is the louder through that chain at 44.1 kHz (flag
    1: the left) and by how many dB. The bytes depend only on the code, not on numThreads. */
std::vector<float> generateResponseLibrary (int numThreads);

} // namespace OVN::plate
