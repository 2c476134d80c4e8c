#pragma once

namespace OVN
{

/** The parameters in creation order. The host's parameter index equals this index; values travel between
    processor and engine in their plain form (0 or 1, a choice index, 0 to 9 for Damper, 0 to 1 otherwise). */
enum ParameterIndex : int
{
    power = 0,
    input,
    output,
    plateMode,
    material,
    bassCut,
    preDelay,
    plateSize,
    damper,
    eq1,
    eq2,
    eq3,
    mix,
    numParameterIndices
};

} // namespace OVN
