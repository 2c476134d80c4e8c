#pragma once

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

/** The wet signal that the engine makes of a mono input in "Mono2Stereo" at Mix 1, every other parameter at its
    default: the whole wet path of KX260Dsp::process (early response and tail, voicing, pre-delay, equaliser,
    balance and wet gains, Input and Output gains), what a listener hears. The input starts once the engine's mode
    mute has passed; the result covers the input, the early response and the tail's whole length. The sample rate
    is one of the embedded sets' own, 44.1 or 48 kHz. */
std::array<std::vector<float>, 2> renderThroughEngine (const std::vector<double>& input, double sampleRate,
                                                       PlateSetting setting);

/** The octave bands of wetOverDry: 125 Hz to 16 kHz. */
constexpr std::array<double, 8> octaveCentres { 125.0, 250.0, 500.0, 1000.0, 2000.0, 4000.0, 8000.0, 16000.0 };

/** Wet over dry per octave for white noise, in dB relative to the 1 kHz octave, from the engine's response to a
    unit impulse (the dry path passes it flat). */
std::array<double, octaveCentres.size()> octaveBalance (const std::vector<float>& impulseResponse, double sampleRate);

/** A unit impulse. */
std::vector<double> click();

/** A snare-like hit: a decaying noise burst over a short decaying drum tone, 250 ms. */
std::vector<double> snareBurst (double sampleRate);

} // namespace OVN::preview
