#pragma once

#include "ParameterIndex.h"

#include <array>

namespace OVN
{

/** A factory program of the plate: its name and the normalised values (0 to 1) of all its parameters by
    ParameterIndex. A choice index k of n choices is k / (n − 1), a Damper step k is k / 9. */
struct KX260Preset
{
    const char* name;
    std::array<float, numParameterIndices> values;
};

/** The sixteen factory programs in program order. */
extern const std::array<KX260Preset, 16> kx260Presets;

} // namespace OVN
