#include "DiffuseTail.h"

#include "EarlyResponses.h"
#include "Hash.h"
#include "ImpulseResponseSets.h"
#include "OscillatorBank.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace OVN::plate
{
namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr std::uint64_t tailSeed = 0x5441494c504c5445ull;

// ln (10^6): the envelope exp (-sigma t) has fallen by 120 dB.
const double inaudible = 6.0 * std::log (10.0);

double baseDecayRate (int damper)
{
    const double seconds = ir::tailLengths44k[static_cast<std::size_t> (damper)] / 44100.0;
    return 3.0 * std::log (10.0) / (0.9 * seconds);
}

const double frequencySlope = (3.0 * std::log (10.0) / 2.5 - baseDecayRate (ir::numTails - 1)) / 8000.0;
} // namespace

double DiffuseTail::decayRate (int damper, double frequency)
{
    return baseDecayRate (damper) + frequencySlope * frequency;
}

DiffuseTail::DiffuseTail (double rate)
    : sampleRate (rate)
{
    const Plate plate = Plate::withLength (materials[0].kappa(), 2.0);
    modes = plateModes (plate, highestModeFrequency (sampleRate), tailSeed);

    phases.reserve (modes.size());
    for (const auto& mode : modes)
        phases.push_back (2.0 * pi * hash::unitInterval (hash::combine (tailSeed, static_cast<std::uint64_t> (mode.m),
                                                                         static_cast<std::uint64_t> (mode.n), 1)));

    // N cosines of amplitude a and random phase have the mean square N a^2 / 2.
    amplitude = std::sqrt (2.0 / (static_cast<double> (modes.size()) * earlyDecayTime * sampleRate));
}

std::size_t DiffuseTail::audibleModes (int damper, int start) const
{
    // The decay rate grows with frequency, so the audible modes are a prefix of the sorted list.
    const double t = start / sampleRate;
    const auto end = std::partition_point (modes.begin(), modes.end(), [&] (const PlateMode& mode)
                                           { return decayRate (damper, mode.frequency) * t <= inaudible; });
    return static_cast<std::size_t> (end - modes.begin());
}

double DiffuseTail::renderCost (int damper, int start, int count) const
{
    return static_cast<double> (audibleModes (damper, start)) * count;
}

void DiffuseTail::render (int damper, int start, int count, double* out) const
{
    const std::size_t audible = audibleModes (damper, start);
    const double t = start / sampleRate;

    OscillatorBank bank (static_cast<int> (audible), OscillatorBank::Outputs::one);
    for (std::size_t k = 0; k < audible; ++k)
    {
        const double w = 2.0 * pi * modes[k].frequency;
        const double sigma = decayRate (damper, modes[k].frequency);
        // Each segment starts from the closed form, so segments are independent and errors do not accumulate.
        const auto value = amplitude * std::exp (-sigma * t) * std::polar (1.0, phases[k] + w * t);
        const auto step = std::exp (-sigma / sampleRate) * std::polar (1.0, w / sampleRate);
        bank.set (static_cast<int> (k), value, step, 1.0);
    }
    bank.render (out, nullptr, count);
}

} // namespace OVN::plate
