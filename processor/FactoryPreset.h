#pragma once

#include <juce_core/juce_core.h>

namespace OVN
{

/** One factory program: the normalised values (0 to 1, by ParameterIndex) of its first numValues parameters. */
struct FactoryPreset
{
    static constexpr int maxValues = 64;

    int number = 0;
    juce::String name;
    float values[maxValues] {};
    int numValues = 0;
};

} // namespace OVN
