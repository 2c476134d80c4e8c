#pragma once

#include "ExpectedPrograms.h"

#include <array>

// What a host must see of KX-260: identity, the thirteen parameters and the sixteen factory programs.
namespace expected
{
inline constexpr const char* name = "KX-260";
inline constexpr const char* manufacturer = "Orvane Audio";
inline constexpr const char* version = "3.0.0";

inline constexpr int numParameters = 13;
static_assert (numParameters == numProgramValues);

// numSteps counts the values, not the gaps between them: Material has 6, so its plain range is 0
// to 5 and the normalised spacing is 1/5.
struct Parameter
{
    const char* name;
    int numSteps; // 0 for a continuous parameter
    float defaultValue; // normalised
    const char* defaultText;
};

// The VST3 test matches these by position, the LV2 tests by name. Damper's default of 4/9 is plain
// value 4 in the range 0 to 9.
inline constexpr std::array<Parameter, numParameters> parameters { {
    { "Power", 2, 1.0f, "On" },
    { "Input", 0, 0.611f, "61.10" },
    { "Output", 0, 0.611f, "61.10" },
    { "Plate Mode", 3, 1.0f, "Stereo" },
    { "Material", 6, 0.0f, "Steel" },
    { "Bass Cut", 0, 0.1f, "109. Hz" },
    { "Pre Delay", 0, 0.0f, "0.000 ms" },
    { "Plate Size", 0, 0.33f, "33.00" },
    { "Damper", 10, 4.0f / 9.0f, "4" },
    { "EQ 1", 0, 0.5f, "0.00 dB" },
    { "EQ 2", 0, 0.5f, "0.00 dB" },
    { "EQ 3", 0, 0.5f, "0.00 dB" },
    { "Mix", 0, 0.166f, "16.60 %" },
} };

/** The normalised value that a parameter holds after being set to `value`: stepped parameters round to their
    nearest step. */
inline float quantised (const Parameter& parameter, float value)
{
    // Besides continuous parameters, this keeps a step count of 1 from dividing by zero below.
    if (parameter.numSteps < 2)
        return value;

    const auto maxStep = static_cast<float> (parameter.numSteps - 1);
    // The cast truncates, so adding 0.5 rounds to nearest for values from 0 to 1. Damper at 0.44
    // gives 0.44 * 9 + 0.5 = 4.46, then 4, then 4/9.
    return static_cast<float> (static_cast<int> (value * maxStep + 0.5f)) / maxStep;
}
} // namespace expected
