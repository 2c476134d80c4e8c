#include "OscillatorBank.h"

#include <algorithm>
#include <cstring>

namespace OVN::plate
{
namespace
{
// Four doubles, one AVX register: wider vectors, which GCC splits on a machine without AVX-512, run several
// times slower. The arithmetic is lane by lane, with the same IEEE results for SSE2, AVX and AVX-512.
typedef double Vector __attribute__ ((vector_size (OscillatorBank::lanes * sizeof (double))));

Vector load (const double* p)
{
    // Copying through memcpy puts no alignment demand on p, which points into an ordinary
    // std::vector<double>.
    Vector v;
    std::memcpy (&v, p, sizeof v);
    return v;
}

void store (double* p, Vector v)
{
    std::memcpy (p, &v, sizeof v);
}

double sumLanes (Vector v)
{
    return (v[0] + v[1]) + (v[2] + v[3]);
}

// Short enough for the lane accumulators of both outputs to stay in the first-level cache.
constexpr int tileLength = 256;
} // namespace

OscillatorBank::OscillatorBank (int numOscillators, Outputs outputsToUse)
    : outputs (outputsToUse)
{
    constexpr int blockSize = lanes * vectorsPerBlock;
    const auto padded = static_cast<std::size_t> ((numOscillators + blockSize - 1) / blockSize * blockSize);
    // Padding oscillators hold zero and add nothing.
    for (auto* v : { &current, &previous, &twiceCosine, &squaredRadius, &gain0, &gain1 })
        v->assign (padded, 0.0);
}

void OscillatorBank::set (int k, std::complex<double> start, std::complex<double> step, double g0, double g1)
{
    const auto i = static_cast<std::size_t> (k);
    // A single output needs no gain of its own: Re (g z) = g Re z, so the gain scales the start value.
    if (outputs == Outputs::one)
        start *= g0;
    // Re z [n + 1] = 2 Re (r) Re z [n] - |r|^2 Re z [n - 1]; the value before the start is z / r.
    current[i] = start.real();
    previous[i] = (start / step).real();
    twiceCosine[i] = 2.0 * step.real();
    squaredRadius[i] = std::norm (step);
    gain0[i] = g0;
    gain1[i] = g1;
}

void OscillatorBank::render (double* out0, double* out1, int numSamples)
{
    if (outputs == Outputs::one)
        renderTiles<Outputs::one> (out0, out1, numSamples);
    else
        renderTiles<Outputs::two> (out0, out1, numSamples);
}

template <OscillatorBank::Outputs outputCount>
void OscillatorBank::renderTiles (double* out0, double* out1, int numSamples)
{
    constexpr bool stereo = outputCount == Outputs::two;
    constexpr int V = vectorsPerBlock;
    const auto numBlocks = current.size() / (lanes * V);

    Vector sum0[tileLength];
    Vector sum1[tileLength];

    for (int tileStart = 0; tileStart < numSamples; tileStart += tileLength)
    {
        const int length = std::min (tileLength, numSamples - tileStart);
        std::fill (sum0, sum0 + length, Vector {});
        if (stereo)
            std::fill (sum1, sum1 + length, Vector {});

        for (std::size_t block = 0; block < numBlocks; ++block)
        {
            const std::size_t first = block * lanes * V;
            Vector x[V], xPrevious[V], c[V], d[V], g0[V], g1[V];
            for (int v = 0; v < V; ++v)
            {
                const std::size_t at = first + static_cast<std::size_t> (v * lanes);
                x[v] = load (&current[at]);
                xPrevious[v] = load (&previous[at]);
                c[v] = load (&twiceCosine[at]);
                d[v] = load (&squaredRadius[at]);
                g0[v] = load (&gain0[at]);
                g1[v] = load (&gain1[at]);
            }

            for (int n = 0; n < length; ++n)
            {
                Vector s0 = sum0[n];
                Vector s1 = stereo ? sum1[n] : Vector {};
                for (int v = 0; v < V; ++v)
                {
                    if (stereo)
                    {
                        s0 += g0[v] * x[v];
                        s1 += g1[v] * x[v];
                    }
                    else
                    {
                        s0 += x[v];
                    }
                }
                for (int v = 0; v < V; ++v)
                {
                    const Vector next = c[v] * x[v] - d[v] * xPrevious[v];
                    xPrevious[v] = x[v];
                    x[v] = next;
                }
                sum0[n] = s0;
                if (stereo)
                    sum1[n] = s1;
            }

            for (int v = 0; v < V; ++v)
            {
                const std::size_t at = first + static_cast<std::size_t> (v * lanes);
                store (&current[at], x[v]);
                store (&previous[at], xPrevious[v]);
            }
        }

        for (int n = 0; n < length; ++n)
        {
            out0[tileStart + n] += sumLanes (sum0[n]);
            if (stereo)
                out1[tileStart + n] += sumLanes (sum1[n]);
        }
    }
}

} // namespace OVN::plate
