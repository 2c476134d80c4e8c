#pragma once

#include <cstdint>
#include <vector>

namespace kx260::test
{

/** A sine of the given frequency and amplitude. */
std::vector<float> sine (double frequency, double sampleRate, std::int64_t length, double amplitude = 0.5);

/** Deterministic white noise in -amplitude ... amplitude. */
std::vector<float> whiteNoise (std::int64_t length, unsigned seed, double amplitude = 0.5);

/** The amplitude of the component at frequency in samples [start, start + length) (a single DFT bin). */
double amplitudeAt (const std::vector<float>& signal, double frequency, double sampleRate, std::int64_t start,
                    std::int64_t length);

double peakMagnitude (const std::vector<float>& signal, std::int64_t start, std::int64_t end);

} // namespace kx260::test
