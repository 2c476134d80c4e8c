#include "../EngineTestSupport.h"
#include "ImpulseResponseSets.h"
#include "ResponseAnalysis.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>

// White noise through the engine's whole wet path with the embedded data: early response, tail, voicing, wet
// factor and wet rate gain, against the dry path.

namespace
{
using namespace OVN;
using namespace kx260::test;

constexpr std::array<double, 8> octaveCentres { 125.0, 250.0, 500.0, 1000.0, 2000.0, 4000.0, 8000.0, 16000.0 };
constexpr std::size_t referenceOctave = 3;   // 1 kHz

struct WetPathMeasurement
{
    double level;                                        // wet RMS over dry RMS, dB
    std::array<double, octaveCentres.size()> balance;    // wet over dry per octave, dB, relative to 1 kHz
};

std::array<double, octaveCentres.size()> octavePowers (const std::vector<double>& x, double sampleRate)
{
    const int fftSize = nextPowerOfTwo (static_cast<int> (x.size()));
    const auto spectrum = spectrumOf (x, fftSize);
    std::array<double, octaveCentres.size()> power {};
    for (std::size_t k = 1; k < spectrum.size(); ++k)
    {
        const double f = static_cast<double> (k) * sampleRate / fftSize;
        for (std::size_t b = 0; b < octaveCentres.size(); ++b)
            if (f >= octaveCentres[b] / std::sqrt (2.0) && f < octaveCentres[b] * std::sqrt (2.0))
                power[b] += std::norm (spectrum[k]);
    }
    return power;
}

/** Renders white noise in "Stereo" with every parameter at its default except Mix (and Material, Plate Size and
    Damper), for the tail's whole length and then a three-second window, and measures the window of the left
    output, where the wet path has reached its steady state and the mode mute has long passed. */
std::vector<double> renderedWindow (double sampleRate, float mix, int material, int size, int damper)
{
    const auto& library = embeddedImpulseResponses();
    const auto& set = sampleRate == 44100.0 ? library.set44k : library.set48k;
    const auto settle = static_cast<std::int64_t> (set.tailLengths[static_cast<std::size_t> (damper)] + sampleRate);
    const auto window = static_cast<std::int64_t> (3.0 * sampleRate);

    KX260Dsp engine (library);
    engine.prepare (sampleRate, 4096, 2, 2);
    engine.setParameter (ParameterIndex::mix, mix);
    engine.setParameter (ParameterIndex::material, static_cast<float> (material));
    engine.setParameter (ParameterIndex::plateSize, static_cast<float> (size) / 100.0f);
    engine.setParameter (ParameterIndex::damper, static_cast<float> (damper));

    const auto noise = whiteNoise (settle + window, 260);
    Channels channels { noise, noise };
    render (engine, channels, { 4096 });

    return { channels[0].begin() + settle, channels[0].end() };
}

class WetPath
{
public:
    explicit WetPath (double rate) : sampleRate (rate)
    {
        const auto dry = renderedWindow (sampleRate, 0.0f, 0, 33, 4);
        dryMeanSquare = meanSquare (dry, 0, dry.size());
        dryOctaves = octavePowers (dry, sampleRate);
    }

    WetPathMeasurement measure (int material, int size, int damper) const
    {
        const auto wet = renderedWindow (sampleRate, 1.0f, material, size, damper);
        const auto octaves = octavePowers (wet, sampleRate);
        WetPathMeasurement m;
        m.level = decibels (meanSquare (wet, 0, wet.size()) / dryMeanSquare);
        const double reference = octaves[referenceOctave] / dryOctaves[referenceOctave];
        for (std::size_t b = 0; b < octaves.size(); ++b)
            m.balance[b] = decibels (octaves[b] / dryOctaves[b] / reference);
        return m;
    }

private:
    double sampleRate;
    double dryMeanSquare;
    std::array<double, octaveCentres.size()> dryOctaves;
};

const std::array<const char*, ir::numMaterials> materialNames { "Steel", "Aluminum", "Bronze",
                                                                "Silver", "Gold", "Titanium" };
} // namespace

TEST (WetPath, WhiteNoiseKeepsTheDryLevelAndABalancedSpectrum)
{
    // Octave limits of wet over dry relative to 1 kHz: 125 Hz, 250 Hz to 4 kHz, 8 kHz, 16 kHz.
    constexpr std::array<double, octaveCentres.size()> lowest { -8.0, -3.0, -3.0, 0.0, -3.0, -3.0, -8.0, -1000.0 };
    constexpr std::array<double, octaveCentres.size()> highest { 3.0, 3.0, 3.0, 0.0, 3.0, 3.0, 3.0, 3.0 };

    for (const double rate : { 44100.0, 48000.0 })
    {
        const WetPath path (rate);
        std::printf ("%.0f Hz, Damper 4: level dB | balance 125 250 500 1k 2k 4k 8k 16k\n", rate);
        for (int material = 0; material < ir::numMaterials; ++material)
        {
            for (const int size : { 0, 33, 100 })
            {
                SCOPED_TRACE (testing::Message() << rate << " Hz, " << materialNames[material] << ", size " << size);
                const auto m = path.measure (material, size, 4);
                EXPECT_LT (std::abs (m.level), 0.5);
                for (std::size_t b = 0; b < octaveCentres.size(); ++b)
                {
                    EXPECT_GE (m.balance[b], lowest[b]) << octaveCentres[b] << " Hz";
                    EXPECT_LE (m.balance[b], highest[b]) << octaveCentres[b] << " Hz";
                }
                std::printf ("  %-8s %3d: %+5.2f |", materialNames[material], size, m.level);
                for (double b : m.balance)
                    std::printf (" %+5.1f", b);
                std::printf ("\n");

                // A shorter Damper rings out sooner and keeps less energy, a longer one more.
                const double shortest = path.measure (material, size, 0).level;
                const double longest = path.measure (material, size, 9).level;
                EXPECT_LT (shortest, m.level - 1.0);
                EXPECT_GT (longest, m.level + 0.5);
                std::printf ("           Damper 0 %+5.2f dB, Damper 9 %+5.2f dB\n", shortest, longest);
            }
        }
    }
}
