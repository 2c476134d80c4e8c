#pragma once

#include "ImpulseResponseSets.h"

#include <array>
#include <vector>

namespace OVN::preview
{

/** A plate as the engine selects it. */
struct PlateSetting
{
    int material;   // 0 to 5, in the order of the Material choices
    int size;       // plate-size index, 0 to 100
    int damper;     // 0 to 9
};

/** The wet signal that the embedded data makes of an input in "Mono2Stereo": the input through the left and the
    right early response, then the Damper's tail, times the wet factor, the set's wet rate gain and the balance
    gains. The voicing filters, pre-delay and equaliser of the engine are not applied. The result is as long as
    the full convolution. */
std::array<std::vector<float>, 2> renderThroughPlate (const std::vector<double>& input, const ImpulseResponseSet& set,
                                                      const float* balanceTable, PlateSetting setting);

/** A unit impulse. */
std::vector<double> click();

/** A snare-like hit: a decaying noise burst over a short decaying drum tone, 250 ms. */
std::vector<double> snareBurst (double sampleRate);

} // namespace OVN::preview
