#include "DemoSignal.h"

#include <cmath>

namespace OVN
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;

/** A tom-like hit at `start`: a sine whose pitch falls from 200 Hz to 110 Hz in a few tens of milliseconds, under
    an exponential decay, with a short burst of differentiated (bright) noise for the stick. */
void addHit (juce::AudioBuffer<float>& audio, double sampleRate, double start)
{
    juce::Random random (8);
    const auto first = static_cast<int> (start * sampleRate);
    const auto length = juce::jmin (static_cast<int> (0.8 * sampleRate), audio.getNumSamples() - first);
    auto phase = 0.0;
    auto previousNoise = 0.0;

    for (int i = 0; i < length; ++i)
    {
        const auto t = i / sampleRate;
        const auto frequency = 110.0 + 90.0 * std::exp (-t / 0.03);
        phase += twoPi * frequency / sampleRate;
        const auto body = std::sin (phase) * std::exp (-t / 0.15);

        const auto noise = 2.0 * random.nextDouble() - 1.0;
        const auto stick = 0.5 * (noise - previousNoise) * std::exp (-t / 0.01);
        previousNoise = noise;

        for (int channel = 0; channel < audio.getNumChannels(); ++channel)
            audio.addSample (channel, first + i, static_cast<float> (body + stick));
    }
}

/** A C major chord from `start` for `duration` seconds: five notes of six harmonics each at 1/k² (a soft,
    electric-piano-like tone), a 10 ms attack, a slow decay and a 0.3 s release. The root sits in the centre, the
    other notes alternate left and right of it (constant-power pan, -1 left to +1 right). */
void addChord (juce::AudioBuffer<float>& audio, double sampleRate, double start, double duration)
{
    struct Note
    {
        double frequency, pan;
    };

    constexpr Note notes[] { { 130.81, 0.0 }, { 196.00, -0.3 }, { 261.63, 0.3 }, { 329.63, -0.3 }, { 392.00, 0.3 } };
    constexpr double attack = 0.01, release = 0.3;
    const auto first = static_cast<int> (start * sampleRate);
    const auto length = juce::jmin (static_cast<int> ((duration + release) * sampleRate), audio.getNumSamples() - first);

    for (const auto& note : notes)
    {
        const double gains[] { std::sqrt (0.5 * (1.0 - note.pan)), std::sqrt (0.5 * (1.0 + note.pan)) };

        for (int i = 0; i < length; ++i)
        {
            const auto t = i / sampleRate;
            auto envelope = juce::jmin (1.0, t / attack) * std::exp (-t / 1.5);

            if (t > duration)
                envelope *= juce::jmax (0.0, 1.0 - (t - duration) / release);

            auto tone = 0.0;

            for (int k = 1; k <= 6; ++k)
                tone += std::sin (twoPi * k * note.frequency * t) / (k * k);

            for (int channel = 0; channel < audio.getNumChannels(); ++channel)
                audio.addSample (channel, first + i, static_cast<float> (gains[channel % 2] * envelope * tone));
        }
    }
}
} // namespace

juce::AudioBuffer<float> DemoSignal::create (double sampleRate)
{
    juce::AudioBuffer<float> audio (2, static_cast<int> (lengthSeconds * sampleRate));
    audio.clear();

    addHit (audio, sampleRate, 0.05);
    addChord (audio, sampleRate, 1.0, 1.6);

    const auto peak = audio.getMagnitude (0, audio.getNumSamples());

    if (peak > 0.0f)
        audio.applyGain (0.5f / peak);

    return audio;
}

} // namespace OVN
