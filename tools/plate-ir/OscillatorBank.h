#pragma once

#include <complex>
#include <vector>

namespace OVN::plate
{

/** Damped complex oscillators z_k[n + 1] = z_k[n] r_k, run four to a vector in double precision, whose real parts
    are summed, each times a gain, into one or two outputs. Only the real parts are run, by their second-order
    recursion x[n + 1] = 2 Re (r) x[n] - |r|^2 x[n - 1]: three operations a step instead of the complex product's
    six. Its rounding grows with n / sin (arg r), far below a float's resolution over the lengths rendered here.

    The sum over oscillators is taken in a fixed order (lane by lane in the order of addition, then the eight lanes
    in a fixed tree), and the generator is built without floating-point contraction, so the output is the same on
    every machine and for every thread count. */
class OscillatorBank
{
public:
    enum class Outputs
    {
        one,
        two
    };

    OscillatorBank (int numOscillators, Outputs outputs);

    /** Sets oscillator k: its value at the first sample, its step r and its gains (gain1 only with two outputs;
        with one output the gain is folded into the start value). */
    void set (int k, std::complex<double> start, std::complex<double> step, double gain0, double gain1 = 0.0);

    /** Adds sum_k gain0_k Re z_k[n] to out0[n] (and the same with gain1 to out1[n]) for n in [0, numSamples) and
        advances every oscillator by numSamples steps. */
    void render (double* out0, double* out1, int numSamples);

    /** Oscillators in one vector. */
    static constexpr int lanes = 4;

private:
    template <Outputs outputs>
    void renderTiles (double* out0, double* out1, int numSamples);

    // Four vectors run together: enough independent multiplications to hide their latency (the output does not
    // depend on it: each lane sums its oscillators in order).
    static constexpr int vectorsPerBlock = 4;

    Outputs outputs;
    std::vector<double> current, previous, twiceCosine, squaredRadius, gain0, gain1;
};

} // namespace OVN::plate
