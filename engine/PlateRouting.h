#pragma once

#include <array>
#include <cstdint>

namespace OVN
{

/** How one plate mode routes the input buses through the wet channels to the outputs. Counts are limited to the
    output channel count where they are used. A plain value: any thread may copy it. */
struct PlateRouting
{
    std::int32_t output0Source;    // wet channel that feeds output channel 0
    std::int32_t output1Source;    // wet channel that feeds output channel 1
    std::int32_t busCount;         // number of input buses
    std::int32_t inputsPerBus;     // consecutive input channels averaged into each bus
    std::int32_t wetCount;         // number of wet channels
    std::int32_t rightEarlyOffset; // 1: wet channel 1 uses the left early response; 2: the right one, with balance
    std::int32_t wet0Bus;          // bus that feeds wet channel 0
    std::int32_t wet1Bus;          // bus that feeds wet channel 1

    bool operator== (const PlateRouting& other) const noexcept
    {
        return output0Source == other.output0Source && output1Source == other.output1Source
               && busCount == other.busCount && inputsPerBus == other.inputsPerBus && wetCount == other.wetCount
               && rightEarlyOffset == other.rightEarlyOffset && wet0Bus == other.wet0Bus && wet1Bus == other.wet1Bus;
    }
};

/** The routing of each "Plate Mode" choice, by its index:
    "Mono" sums the inputs into one bus and one wet channel that feeds both outputs; "Mono2Stereo" sums them into
    one bus that feeds two wet channels with the left and right early responses and the balance gains; "Stereo"
    runs each input through its own wet channel, both with the left early response. */
constexpr std::array<PlateRouting, 3> plateRoutings { {
    { 0, 0, 1, 2, 1, 1, 0, 0 }, // "Mono"
    { 0, 1, 1, 2, 2, 2, 0, 0 }, // "Mono2Stereo"
    { 0, 1, 2, 1, 2, 1, 0, 1 }, // "Stereo"
} };

} // namespace OVN
