#pragma once

#include <array>

// The sixteen factory programs as a host must see them: each name, and each normalised value as the shortest decimal
// of its 32-bit float, in parameter order. Kept apart from the table that the processor fills its programs from, so
// that a wrong value or name there fails the processor, editor and host tests alike.
namespace expected
{
inline constexpr int numPrograms = 16;
inline constexpr int numProgramValues = 13;

struct Program
{
    const char* name;
    std::array<float, numProgramValues> values; // normalised, in parameter order
};

inline constexpr std::array<Program, numPrograms> programs { {
    { "Default", { 1, 0.611f, 0.611f, 1, 0, 0.1f, 0, 0.33f, 0.44f, 0.5f, 0.5f, 0.5f, 0.166f } },
    { "Old School Mono", { 1, 0.611f, 0.611f, 0, 0, 0.1f, 0, 1, 0.44f, 0.5f, 0.5f, 0.5f, 0.165767f } },
    { "Classic Steel",
      { 1, 0.600307f, 0.599619f, 1, 0, 0.314115f, 0.50841f, 0.68673f, 0.33f, 0.397912f, 0.625781f, 0.63296f, 0.168459f } },
    { "Infinite Gold",
      { 1, 0.611f, 0.611f, 0.5f, 0.8f, 0.091395f, 0, 0.159989f, 1, 0.5f, 0.397188f, 0.614609f, 0.500212f } },
    { "Tigh Silver", { 1, 0.611f, 0.611f, 0.5f, 0.6f, 0, 0, 0, 0, 0.5f, 0.264688f, 0.503092f, 0.499754f } },
    { "Small And Metallic",
      { 1, 0.600237f, 0.600342f, 0.5f, 0.2f, 0.221202f, 0, 0, 0.33f, 0.155208f, 0.157189f, 0.745159f, 0.250011f } },
    { "Rusty Bronze",
      { 1, 0.599779f, 0.59906f, 0.5f, 0.4f, 0, 0, 0.620155f, 0.22f, 0.281623f, 0.5f, 0.618205f, 0.166217f } },
    { "Small Studio",
      { 1, 0.611f, 0.611f, 0.5f, 0.8f, 0.1f, 0.324502f, 0, 0, 0.734375f, 0.736348f, 0, 0.505735f } },
    { "Large Factory",
      { 1, 0.611f, 0.611f, 0.5f, 0.6f, 0.1f, 0.89112f, 0.33f, 0.66f, 0.5f, 0.735325f, 0.618367f, 0.166f } },
    { "Stereo Stadium",
      { 1, 0.611f, 0.611f, 0.5f, 0.8f, 0.1f, 0.881094f, 0.621381f, 1, 0.734375f, 0.50544f, 0.507832f, 0.2394f } },
    { "Singing Drums",
      { 1, 0.611f, 0.611f, 1, 0.4f, 0.1f, 0, 0.33f, 0.33f, 0.5f, 0.735325f, 0.618367f, 0.166f } },
    { "Titanium Drum Plate",
      { 1, 0.600307f, 0.599619f, 1, 1, 0.149029f, 0, 0.686673f, 0.33f, 0.438053f, 0.441936f, 0.525892f, 0.160246f } },
    { "Intimate Vocals",
      { 1, 0.611f, 0.658482f, 0.5f, 0.2f, 0.598182f, 0.566f, 0.217273f, 0.11f, 0.5f, 0.5f, 0.343636f, 0.155921f } },
    { "Spot On Vocals",
      { 1, 0.611f, 0.611f, 0, 0.2f, 0.1f, 0.721226f, 0.501568f, 0.33f, 0.268939f, 0.265229f, 0.622698f, 0.166127f } },
    { "Airy Vocals",
      { 1, 0.611f, 0.611f, 0.5f, 0.8f, 0, 0, 0.3844141f, 0.44f, 0.5f, 0.261551f, 0.588248f, 0.166589f } },
    { "Tasty Synth",
      { 1, 0.611f, 0.611f, 0.5f, 0.6f, 0.1f, 0, 0.33f, 0.33f, 0.86318f, 0.395768f, 0.863347f, 0.166f } },
} };
} // namespace expected
