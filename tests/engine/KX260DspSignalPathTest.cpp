#include "AnaloguePrototypes.h"
#include "BiquadResponse.h"
#include "EngineTestSupport.h"
#include "SyntheticImpulseResponses.h"

#include <gtest/gtest.h>

#include <cmath>

// The chain that process wires together, measured through process: what reaches the output from the input, the
// pre-delay's shift and the parameter glides. Each test measures from two seconds on, past the mode mute and
// whatever the first blocks do while the first responses load, so that it depends on neither.

namespace
{
using namespace OVN;
using namespace kx260::test;

constexpr double fs = 44100.0; // a wet gain of 1 for the rate, and whole cycles of whole-hertz tones in a second
constexpr int blockSize = 441;
constexpr auto second = static_cast<std::int64_t> (fs);
constexpr std::int64_t settled = 2 * second;
constexpr double defaultGain = 1.0249107415314254; // Input and Output at 0.611

/** Every response a unit impulse: the ring passes each bus through times the wet factor, so that the wet path is
    the filters, the pre-delay and the gains alone. */
const ImpulseResponseLibrary& unitImpulseLibrary()
{
    static const SyntheticImpulseResponses responses (SyntheticImpulseResponses::unitImpulses());
    return responses.library();
}

/** Every tail silent: the wet path gives exactly 0. */
const ImpulseResponseLibrary& silentLibrary()
{
    static const SyntheticImpulseResponses responses = [] {
        auto o = SyntheticImpulseResponses::unitImpulses();
        o.tail = [] (double, int, int) { return 0.0f; };
        return SyntheticImpulseResponses (o);
    }();
    return responses.library();
}

/** The EQ law's gain for a parameter value: -15 dB at 0, flat at 0.5, +15 dB at 1. */
double eqGain (float v) { return std::pow (10.0, (30.0 * static_cast<double> (v) - 15.0) / 20.0); }

TEST (KX260DspSignalPath, WetTransferIsTheProductOfTheChainsPrototypes)
{
    // Mix 1 leaves the wet path alone: Input gain, bass cut, the ring (here times 0.014), the three voicing
    // filters, the pre-delay, the three EQ bands and the Output gain. Each tone's gain through process must be the
    // product of the prototypes' gains at its frequency: the bilinear designs map theirs exactly, the matched EQ 2
    // and EQ 3 follow theirs to within 0.14 dB at these tones.
    constexpr float bassCut = 0.2f, preDelay = 0.5f, eq1 = 0.8f, eq2 = 0.2f, eq3 = 0.9f;
    const double tones[] = { 31.0, 47.0, 83.0, 129.0, 250.0, 400.0, 1000.0, 2500.0, 6000.0, 12000.0, 19000.0 };
    constexpr double amplitude = 0.04;

    KX260Dsp engine (unitImpulseLibrary());
    engine.prepare (fs, blockSize, 2, 2);
    engine.setParameter (ParameterIndex::mix, 1.0f);
    engine.setParameter (ParameterIndex::bassCut, bassCut);
    engine.setParameter (ParameterIndex::preDelay, preDelay);
    engine.setParameter (ParameterIndex::eq1, eq1);
    engine.setParameter (ParameterIndex::eq2, eq2);
    engine.setParameter (ParameterIndex::eq3, eq3);

    std::vector<float> input (static_cast<std::size_t> (settled + second), 0.0f);

    for (const double f : tones)
    {
        const auto tone = sine (f, fs, static_cast<std::int64_t> (input.size()), amplitude);

        for (std::size_t i = 0; i < input.size(); ++i)
            input[i] += tone[i];
    }

    Channels audio { input, input };
    render (engine, audio, { blockSize });

    namespace p = prototype;
    const auto bilinear = [] (double f, double f0) { return p::bilinearFrequency (f, f0, fs); };
    const double bassCutHz = static_cast<double> (990.0f * bassCut + 10.0f);

    // 4.835 ms: the read interpolates linearly between two samples, a gain of |1 - d + d e^-jw| for the fraction d.
    const double delay = 0.0468 * std::exp (9.2755 * static_cast<double> (preDelay)) * fs / 1000.0;
    const double fraction = delay - std::floor (delay);

    for (const double f : tones)
    {
        const double w = 2.0 * M_PI * f;
        const double expected =
            defaultGain * std::abs (p::highPass (bilinear (f, bassCutHz), 0.7071067811865475)) * 0.014
            / std::abs (p::lowShelf (bilinear (f, 53.9), 1.2838077704724755, 0.71))  // voicing 1, a cut
            / std::abs (p::peak (bilinear (f, 129.0), 1.9386526359522074, 0.34))     // voicing 2, a cut
            * std::abs (p::firstOrderHighShelf (bilinear (f, 1560.0), 10.0))           // voicing 3
            * std::abs (p::firstOrderLowShelf (bilinear (f, 200.0), eqGain (eq1)))     // EQ 1, a boost
            / p::matchedPeak (w, 2.0 * M_PI * 400.0, 0.3, 1.0 / eqGain (eq2))          // EQ 2, the inverse boost
            * p::matchedHighShelf (w, 2.0 * M_PI * 900.0, 0.14, eqGain (eq3))          // EQ 3, a boost
            * std::abs (1.0 - fraction + fraction * std::polar (1.0, -w / fs))
            * defaultGain;

        for (int c = 0; c < 2; ++c)
        {
            const auto& out = audio[static_cast<std::size_t> (c)];
            const double measured = amplitudeAt (out, f, fs, settled, second) / amplitude;
            EXPECT_NEAR (decibels (measured), decibels (expected), 0.2) << f << " Hz, output " << c;
        }
    }
}

TEST (KX260DspSignalPath, PreDelayShiftsTheWetResponseOfAClick)
{
    // A click at Mix 1 through two engines, one without pre-delay: with Pre Delay at 0.9 (197.6 ms), the response
    // is the one without, shifted by the delay in samples, i + d, and read between two samples: (1 - d) y[n - i] +
    // d y[n - i - 1].
    constexpr float preDelay = 0.9f;
    const double delay = 0.0468 * std::exp (9.2755 * static_cast<double> (preDelay)) * fs / 1000.0;
    const auto whole = static_cast<std::int64_t> (delay);
    const double fraction = delay - static_cast<double> (whole);
    constexpr std::int64_t clickAt = settled;

    const auto clickResponse = [] (float preDelayValue) {
        KX260Dsp engine (unitImpulseLibrary());
        engine.prepare (fs, blockSize, 2, 2);
        engine.setParameter (ParameterIndex::mix, 1.0f);
        engine.setParameter (ParameterIndex::preDelay, preDelayValue);

        std::vector<float> input (static_cast<std::size_t> (settled + second), 0.0f);
        input[static_cast<std::size_t> (clickAt)] = 1.0f;
        Channels audio { input, input };
        render (engine, audio, { blockSize });
        return audio;
    };

    const auto direct = clickResponse (0.0f);
    const auto delayed = clickResponse (preDelay);
    ASSERT_GT (peakMagnitude (direct[0], clickAt, clickAt + 100), 0.01);

    for (int c = 0; c < 2; ++c)
    {
        const auto& y = direct[static_cast<std::size_t> (c)];
        const auto& z = delayed[static_cast<std::size_t> (c)];

        for (std::int64_t n = clickAt; n < static_cast<std::int64_t> (z.size()); ++n)
        {
            const auto at = [&y] (std::int64_t k) { return static_cast<double> (y[static_cast<std::size_t> (k)]); };
            const double expected = (1.0 - fraction) * at (n - whole) + fraction * at (n - whole - 1);
            ASSERT_NEAR (z[static_cast<std::size_t> (n)], expected, 1e-7)
                << "output " << c << ", " << n - clickAt << " samples after the click";
        }
    }
}

TEST (KX260DspSignalPath, MixAndPowerGlideLikeA50MillisecondOnePole)
{
    // A step of Mix or Power moves its smoothed value one pole step per sample, current += (target - current) k
    // with k = 1 - e^(-1 / (0.05 fs)), so that after the step at sample 0 the output is
    //     x (final + (initial - final) (1 - k)^(n + 1)).
    // Mix from 0 to 1 with a silent wet path takes x G^2 (the dry path through Input and Output) to 0; Power from
    // on to off with Output at 0 takes the silent mix to the input x.
    struct Step
    {
        const char* name;
        const ImpulseResponseLibrary& library;
        int parameter;
        float from, to, output;
        double initialGain, finalGain;
    };

    const Step steps[] = {
        { "Mix", silentLibrary(), ParameterIndex::mix, 0.0f, 1.0f, 0.611f, defaultGain * defaultGain, 0.0 },
        { "Power", unitImpulseLibrary(), ParameterIndex::power, 1.0f, 0.0f, 0.0f, 0.0, 1.0 },
    };

    constexpr float x = 0.5f;
    const double pole = std::exp (-1.0 / (0.05 * fs));

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        KX260Dsp engine (step.library);
        engine.prepare (fs, blockSize, 2, 2);
        engine.setParameter (ParameterIndex::output, step.output);
        engine.setParameter (step.parameter, step.from);

        Channels audio (2, std::vector<float> (static_cast<std::size_t> (settled + second / 2), x));
        render (engine, audio, { blockSize }, [&] (std::int64_t position) {
            if (position == settled)
                engine.setParameter (step.parameter, step.to);
        });

        for (const auto& out : audio)
        {
            ASSERT_NEAR (out[static_cast<std::size_t> (settled - 1)], x * step.initialGain, 1e-6);

            for (std::int64_t n = 0; n < second / 2; ++n)
            {
                const double decay = std::pow (pole, static_cast<double> (n + 1));
                const double expected = x * (step.finalGain + (step.initialGain - step.finalGain) * decay);
                ASSERT_NEAR (out[static_cast<std::size_t> (settled + n)], expected, 1e-6)
                    << n << " samples after the step";
            }
        }
    }
}

} // namespace
