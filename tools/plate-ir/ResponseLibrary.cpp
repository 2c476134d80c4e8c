#include "ResponseLibrary.h"

#include "ChainEnergy.h"
#include "DiffuseTail.h"
#include "EarlyResponses.h"
#include "ImpulseResponseSets.h"
#include "OctaveCorrection.h"
#include "ParallelFor.h"
#include "PlateModel.h"
#include "BiquadState.h"
#include "VoicingFilters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace OVN::plate
{
namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr int loudnessDamper = 4;
constexpr int segmentLength = 16384;

struct RateLayout
{
    double sampleRate;
    std::array<int, ir::numTails> tailLengths;
    int earlyLength;
};

const std::array<RateLayout, 2> rates { {
    { 44100.0, ir::tailLengths44k, ir::earlyLength44k },
    { 48000.0, ir::tailLengths48k, ir::earlyLength48k },
} };

/** The model's output for one sample rate, before levelling. */
struct RawSet
{
    explicit RawSet (const RateLayout& layout)
        : diffuse (layout.sampleRate),
          early (static_cast<std::size_t> (ir::numEarly * layout.earlyLength))
    {
        // The renderer adds to its target, so the tails must start at zero.
        for (std::size_t d = 0; d < tails.size(); ++d)
            tails[d].assign (static_cast<std::size_t> (layout.tailLengths[d]), 0.0);
    }

    DiffuseTail diffuse;
    std::array<std::vector<double>, ir::numTails> tails;
    std::vector<double> early;
};

/** One piece of synthesis: a segment of a tail, or an early pair. */
struct Job
{
    int rate;
    int damper;         // -1 for an early pair
    int index;          // segment start of a tail, pair index of an early pair
    double cost;
};

std::vector<Job> makeJobs (const std::array<std::unique_ptr<RawSet>, 2>& sets)
{
    std::vector<Job> jobs;
    for (int r = 0; r < 2; ++r)
    {
        const RateLayout& layout = rates[static_cast<std::size_t> (r)];
        for (int d = 0; d < ir::numTails; ++d)
        {
            const int length = layout.tailLengths[static_cast<std::size_t> (d)];
            // Long tails are cut so that threads can share one: 40000 samples become segments at
            // 0, 16384 and 32768, the last 7232 long.
            for (int start = 0; start < length; start += segmentLength)
                jobs.push_back ({ r, d, start,
                                  sets[static_cast<std::size_t> (r)]->diffuse.renderCost (
                                      d, start, std::min (segmentLength, length - start)) });
        }

        for (int p = 0; p < ir::numPairs; ++p)
        {
            // A pair index counts sizes within a material, so the quotient picks the material and
            // the remainder the size; run splits it in the same way.
            const Material& material = materials[static_cast<std::size_t> (p / ir::numSizes)];
            const Plate plate = Plate::ofSize (material, p % ir::numSizes);
            // Estimates the number of modes from their mean spacing, which avoids building the
            // mode list just to weigh the job. Multiplied by the samples played, it is in the same
            // unit as renderCost, so both kinds of job sort together.
            const double modeCount = highestModeFrequency (layout.sampleRate) / plate.meanModeSpacing();
            jobs.push_back ({ r, -1, p, modeCount * material.earlyWindowSeconds * layout.sampleRate });
        }
    }

    // Longest first, so that the threads finish together.
    std::stable_sort (jobs.begin(), jobs.end(), [] (const Job& a, const Job& b) { return a.cost > b.cost; });
    return jobs;
}

// Jobs need no locking: each writes a segment or a pair of its own, and the shared DiffuseTail is
// only read.
void run (const Job& job, RawSet& set)
{
    const RateLayout& layout = rates[static_cast<std::size_t> (job.rate)];
    if (job.damper >= 0)
    {
        auto& tail = set.tails[static_cast<std::size_t> (job.damper)];
        const int count = std::min (segmentLength, static_cast<int> (tail.size()) - job.index);
        set.diffuse.render (job.damper, job.index, count, tail.data() + job.index);
        return;
    }

    // A pair takes two consecutive runs of earlyLength samples, left and then right. Pair 3
    // therefore starts at 6 * earlyLength.
    double* left = set.early.data() + static_cast<std::size_t> (2 * job.index) * layout.earlyLength;
    renderEarlyPair (job.index / ir::numSizes, job.index % ir::numSizes, layout.sampleRate, left,
                     left + layout.earlyLength, layout.earlyLength);
}

/** The tail of the model: (unit impulse + diffuse part) with a cos^2 fade over the last 5 %, in place. The impulse
    passes the early response's dispersive onset through the tail unchanged. */
void finishTail (std::vector<double>& tail)
{
    const int length = static_cast<int> (tail.size());
    const int fadeLength = length / 20;
    const int fadeStart = length - fadeLength;
    tail[0] += 1.0;
    for (int n = fadeStart; n < length; ++n)
    {
        const double c = std::cos (0.5 * pi * (n - fadeStart + 1) / fadeLength);
        tail[static_cast<std::size_t> (n)] *= c * c;
    }
}

/** The model's tail as stored: through the inverse of the engine's voicing chain at the set's rate, so that what
    leaves the voicing filters is the model, and divided by the engine's wet factor. The inverse's ringing is far
    shorter than the fade, so ending it with the tail loses nothing. */
void storeTail (const std::vector<double>& tail, double sampleRate, float* out)
{
    const auto voicing = designVoicingFilters (sampleRate);
    std::array<BiquadCoefficients, 3> inverse;
    std::array<BiquadState, 3> states;
    for (std::size_t f = 0; f < voicing.size(); ++f)
        inverse[f] = voicing[f].inverse();

    for (std::size_t n = 0; n < tail.size(); ++n)
    {
        double x = tail[n];
        for (std::size_t f = 0; f < inverse.size(); ++f)
            x = states[f].process (inverse[f], x);
        out[n] = static_cast<float> (x / static_cast<double> (ir::wetFactor));
    }
}

/** The tail as the engine's wet path plays it at the set's rate: the stored floats times the wet factor, through
    the voicing, times the wet rate gain; that is, the model times the wet rate gain. */
std::vector<double> playedTail (const std::vector<double>& tail, double sampleRate)
{
    const double gain = ir::wetRateGain (sampleRate);
    std::vector<double> played (tail.size());
    for (std::size_t n = 0; n < tail.size(); ++n)
        played[n] = tail[n] * gain;
    return played;
}

/** The octave balance that every early response keeps through the wet path: 250 Hz to 4 kHz within 2.5 dB of
    the 1 kHz octave, 125 Hz and 8 kHz within -7.5 and +2.5 dB, 16 kHz at most +2.5 dB. */
constexpr OctaveLevels balanceLowest { -7.5, -2.5, -2.5, 0.0, -2.5, -2.5, -7.5, -1000.0 };
constexpr OctaveLevels balanceHighest { 2.5, 2.5, 2.5, 0.0, 2.5, 2.5, 2.5, 2.5 };

/** What the correction aims at: the same, half a dB further in, so that the interplay of neighbouring
    octaves settles inside the limits. */
constexpr double correctionMargin = 0.5;

/** By how many dB each octave lies beyond the correction's aim (0 inside). */
OctaveLevels excessOf (const OctaveLevels& levels)
{
    OctaveLevels excess {};
    for (std::size_t b = 0; b < levels.size(); ++b)
        if (b != referenceOctave)
            excess[b] = levels[b] - std::clamp (levels[b], balanceLowest[b] + correctionMargin,
                                                balanceHighest[b] - correctionMargin);
    return excess;
}

bool withinLimits (const OctaveLevels& levels)
{
    for (std::size_t b = 0; b < levels.size(); ++b)
        if (levels[b] < balanceLowest[b] || levels[b] > balanceHighest[b])
            return false;
    return true;
}

/** One early response, rendered but not faded, made ready to store: faded and, where its octave balance through
    the wet path lies beyond the aim, equalised first by a minimum-phase correction of just the octaves beyond it,
    by as much as they lie beyond (a few passes, since neighbouring octaves share the interpolated curve and the
    fade cuts the correction's ringing). Returns the balance it reaches. */
OctaveLevels finishEarly (const Material& material, double sampleRate, const ChainEnergy& chain,
                          const OctaveCorrection& correction, double* x, int length)
{
    constexpr int maxPasses = 8;
    const std::vector<double> rendered (x, x + length);
    OctaveLevels gains {};
    OctaveLevels levels {};
    for (int pass = 0; pass < maxPasses; ++pass)
    {
        std::copy (rendered.begin(), rendered.end(), x);
        if (pass > 0)
            correction.apply (gains, x);
        fadeEarlyResponse (material, sampleRate, x, length);

        levels = chain.balanceAfter (x);
        const auto excess = excessOf (levels);
        if (std::all_of (excess.begin(), excess.end(), [] (double e) { return e == 0.0; }))
            break;
        for (std::size_t b = 0; b < gains.size(); ++b)
            gains[b] -= excess[b];
    }
    return levels;
}

/** Every early response's octave balance through the wet path must lie within the limits; the worst figures of
    the set go to the standard output. */
void checkBalances (const std::vector<OctaveLevels>& balances, double sampleRate)
{
    OctaveLevels lowest, highest;
    lowest.fill (1000.0);
    highest.fill (-1000.0);
    int failures = 0;
    for (const auto& levels : balances)
    {
        for (std::size_t b = 0; b < levels.size(); ++b)
        {
            lowest[b] = std::min (lowest[b], levels[b]);
            highest[b] = std::max (highest[b], levels[b]);
        }
        failures += withinLimits (levels) ? 0 : 1;
    }

    std::printf ("kx260_plate_ir: %.0f Hz, octave balance of all early responses through the wet path:", sampleRate);
    for (std::size_t b = 0; b < octaveCentres.size(); ++b)
        std::printf (" %g Hz %+.2f..%+.2f;", octaveCentres[b], lowest[b], highest[b]);
    std::printf ("\n");
    if (failures > 0)
        throw std::runtime_error (std::to_string (failures) + " early responses leave the octave balance limits");
}
} // namespace

std::vector<float> generateResponseLibrary (int numThreads)
{
    std::array<std::unique_ptr<RawSet>, 2> sets { std::make_unique<RawSet> (rates[0]),
                                                  std::make_unique<RawSet> (rates[1]) };

    const auto jobs = makeJobs (sets);
    parallelFor (static_cast<int> (jobs.size()), numThreads, [&] (int i)
                 {
                     const Job& job = jobs[static_cast<std::size_t> (i)];
                     run (job, *sets[static_cast<std::size_t> (job.rate)]);
                 });

    std::vector<float> out (static_cast<std::size_t> (ir::embeddedFloatCount));
    float* const balance = out.data() + (ir::embeddedFloatCount - ir::numBalanceFloats);
    float* setStart = out.data();

    for (std::size_t r = 0; r < rates.size(); ++r)
    {
        const RateLayout& layout = rates[r];
        RawSet& set = *sets[r];

        float* at = setStart;
        for (std::size_t d = 0; d < set.tails.size(); ++d)
        {
            finishTail (set.tails[d]);
            storeTail (set.tails[d], layout.sampleRate, at);
            at += layout.tailLengths[d];
        }
        float* const early = at;

        const ChainEnergy chain (playedTail (set.tails[loudnessDamper], layout.sampleRate), layout.earlyLength,
                                 layout.sampleRate);
        const OctaveCorrection correction (layout.earlyLength, layout.sampleRate);
        std::vector<OctaveLevels> balances (static_cast<std::size_t> (ir::numEarly));

        parallelFor (ir::numPairs, numThreads, [&] (int p)
                     {
                         const Material& material = materials[static_cast<std::size_t> (p / ir::numSizes)];
                         const auto offset = static_cast<std::size_t> (2 * p) * layout.earlyLength;
                         double* left = set.early.data() + offset;
                         double* right = left + layout.earlyLength;
                         for (int channel = 0; channel < 2; ++channel)
                             balances[static_cast<std::size_t> (2 * p + channel)]
                                 = finishEarly (material, layout.sampleRate, chain, correction,
                                                channel == 0 ? left : right, layout.earlyLength);

                         const double leftEnergy = chain.energyAfter (left);
                         const double scale = 1.0 / std::sqrt (leftEnergy);
                         for (int n = 0; n < 2 * layout.earlyLength; ++n)
                             early[offset + static_cast<std::size_t> (n)] = static_cast<float> (left[n] * scale);

                         if (r == 0)
                         {
                             const double difference = 10.0 * std::log10 (leftEnergy / chain.energyAfter (right));
                             balance[2 * p] = difference > 0.0 ? 1.0f : 0.0f;
                             balance[2 * p + 1] = static_cast<float> (std::abs (difference));
                         }
                     });

        checkBalances (balances, layout.sampleRate);
        setStart = early + ir::numEarly * layout.earlyLength;
    }
    return out;
}

} // namespace OVN::plate
