#pragma once

#include <vector>

namespace OVN::plate
{

/** Generates every embedded float in the embedded order: the 44.1 kHz set (ten tails, 1,212 early responses), the
    48 kHz set, then the balance table.

    Tails are stored through the inverse of the engine's voicing chain at the set's rate and divided by the engine's
    wet factor, so that the engine's wet path plays the plate model itself. Each early pair is scaled, both
    channels by one factor, so that unit white noise through the left response, the Damper 4 tail, the wet factor,
    the voicing and the set's wet rate gain comes out at unit RMS. Where an early response's octave balance through
    that chain would leave the limits (250 Hz to 4 kHz within 2.5 dB of the 1 kHz octave, 125 Hz and 8 kHz within
    -7.5 and +2.5 dB, 16 kHz at most +2.5 dB), a gentle minimum-phase correction within its window brings it back;
    a response that stays outside fails the generation (std::runtime_error). The balance pair holds which channel
    is the louder through that chain at 44.1 kHz (flag 1: the left) and by how many dB. The bytes depend only on the
    code, not on numThreads. */
std::vector<float> generateResponseLibrary (int numThreads);

} // namespace OVN::plate
