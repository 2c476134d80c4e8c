#include "ResponseLibrary.h"

#include "ChainEnergy.h"
#include "DiffuseTail.h"
#include "EarlyResponses.h"
#include "ImpulseResponseSets.h"
#include "ParallelFor.h"
#include "PlateModel.h"
#include "BiquadState.h"
#include "VoicingFilters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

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
            for (int start = 0; start < length; start += segmentLength)
                jobs.push_back ({ r, d, start,
                                  sets[static_cast<std::size_t> (r)]->diffuse.renderCost (
                                      d, start, std::min (segmentLength, length - start)) });
        }

        for (int p = 0; p < ir::numPairs; ++p)
        {
            const Material& material = materials[static_cast<std::size_t> (p / ir::numSizes)];
            const Plate plate = Plate::ofSize (material, p % ir::numSizes);
            const double modeCount = highestModeFrequency (layout.sampleRate) / plate.meanModeSpacing();
            jobs.push_back ({ r, -1, p, modeCount * material.earlyWindowSeconds * layout.sampleRate });
        }
    }

    // Longest first, so that the threads finish together.
    std::stable_sort (jobs.begin(), jobs.end(), [] (const Job& a, const Job& b) { return a.cost > b.cost; });
    return jobs;
}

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

        const ChainEnergy chain (playedTail (set.tails[loudnessDamper], layout.sampleRate), layout.earlyLength);

        parallelFor (ir::numPairs, numThreads, [&] (int p)
                     {
                         const auto offset = static_cast<std::size_t> (2 * p) * layout.earlyLength;
                         const double* left = set.early.data() + offset;
                         const double* right = left + layout.earlyLength;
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

        setStart = early + ir::numEarly * layout.earlyLength;
    }
    return out;
}

} // namespace OVN::plate
